// What the writers of one label run share: the job, the two files, the stock account and the section at hand.
#pragma once

#include <array>

#include "core/report_options.h"
#include "data/catalogue/takeouts.h"
#include "data/catalogue/texts.h"
#include "labels/zpl/depth_reminders.h"
#include "labels/zpl/label_options.h"
#include "labels/zpl/stock_account.h"
#include "labels/zpl/zpl_writer.h"
#include "platform/db/row.h"
#include "schema/job.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Connection;

/// `CutList` is weld and main pipe together.
enum class LabelSection { Lines, Vorlet, Nipples, NipplesGxG, CutList, Welds, Mains, Hangers, Assemblies };

/// What headers and footers say of the job.
struct JobHeading {
    QString jobNumber;
    QString companyName;
    QString projectName;
    QString identifier;
    QString hybridMaker;  ///< Empty unless the job is a hybrid.
    QString plcNumber;
};

/// No piece has this colour, so the first of a section begins a new one.
inline constexpr char kNoColor[] = "xx";

struct LabelRun {
    LabelRun(const TModDB& database, Connection& jobFile, const LabelOptions& chosen, DepthReminders& counters);

    const TModDB& db;
    Connection& job;
    const LabelOptions& options;
    DepthReminders& reminders;
    const ReportOptions& report;
    const FractionMode fractionMode;
    const Texts words;
    const JobHeading heading;
    const RodTakeouts hangerTakeouts;

    ZplWriter zpl{report};
    std::optional<TextWriter> simpleFile;
    StockAccount stock{report};

    LabelSection section = LabelSection::Lines;
    int sectionLabelCount = 0;
    bool qrMode = false;
    QString lastColor;
    bool pieceLabelWritten = false;
    std::array<bool, 3> outletGroupDone{};  ///< By `OutletGroup`.

    void BeginSection(LabelSection next, const QString& status, bool withQrCodes = false);
    bool InPipeSection() const;
    /// Notes a piece that gets labels: its colour is their title.
    void ReachPiece(const Row& piece);
    /// How many labels the row gets.
    int CopiesOf(const Row& line) const;
    StockPipe PipeOf(const Row& piece) const;
    /// Makes the piece's pipe the one whose length the account goes by.
    void MeasureStock(const Row& piece);
    bool IsNewColor(const Row& piece) const;

    QString Translate(const QString& english) const { return words.Translate(english); }
    void WriteSimpleLine(const QString& line = {});
    /// The lines, and the empty one that ends a label.
    void WriteSimpleLabel(std::initializer_list<QString> lines);
    void SetStatus(const QString& text, int line) const;
};

}  // namespace korvel
