// The inside of the HLF reader: one object for one project database, its passes in four files.
#pragma once

#include <QSet>
#include <array>
#include <map>
#include <vector>

#include "cadimport/hlf/hlf_codes.h"
#include "cadimport/import_run.h"
#include "cadimport/side_files.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Error;
struct Context;

/// The project database's columns differ between versions of the design program: one it lacks reads as Null.
inline Value HlfCol(const Row& row, const char* column) {
    return row.Has(QString(column)) ? row.Get(QString(column)) : Value();
}
inline QString HlfText(const Row& row, const char* column) {
    return HlfCol(row, column).ToText().trimmed();
}

/// In a pass's handler of a row that could not be written: a job file that takes no more writes (a full disk, a
/// lost share) stops the conversion, for the rows after it would be lost too. Only a problem of the row itself
/// is the row's line in the error file.
void StopWhenTheJobFailed(const Error& error);

/// The project database's tables, read once. A section's rows are found by its name as the database
/// compares names: without case or trailing blanks.
struct HlfTables {
    explicit HlfTables(Connection& file);

    Rows jobHeader, lineHeader, mainHeader, miscHeader, hangerHeader;
    std::map<QString, Rows> lineData, mainData, miscData, hangerData;

    static QString KeyOf(const Value& sectionId);
};

/// A section of the lines, mains, loose parts or hangers, in the order its pass converts them.
struct HlfSection {
    QString sectionId;  ///< As the header holds it.
    QString base;       ///< The label base.
    int qty = 0;
    bool firstOfGroup = false;  ///< Later sections share its label base.
    bool repeated = false;      ///< An earlier section has the same label base.
};

inline std::vector<QString> NamesOf(const std::vector<HlfSection>& sections) {
    std::vector<QString> names;
    for (const HlfSection& section : sections)
        names.push_back(section.sectionId);
    return names;
}

/// The rows of the sections of one table. The project database finds a section's rows by its name without case or
/// trailing blanks, so sections named "V1" and "V1 " would each take the other's rows as well and the shop would
/// cut them twice: a row belongs to the sections that hold its name exactly, or to those of the first like name
/// when none does. A name that the header lists twice over takes its rows each time.
class HlfSectionRows {
public:
    /// `names` as the header holds them; `trimmed` when the pass looks its sections up by their trimmed names.
    /// `data` must outlive this.
    HlfSectionRows(const std::map<QString, Rows>& data, const std::vector<QString>& names, bool trimmed = false);

    /// The rows of the section of that name, in their order.
    Rows Of(const QString& name) const;

private:
    QString LookedUpAs(const QString& name) const;

    bool trimmed_;
    QSet<QString> names_;
    std::map<QString, QString> firstOfKey_;
    std::map<QString, std::vector<const Row*>> rows_;  ///< Of the table, by the name they are looked up by.
};

class HlfReader {
public:
    HlfReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, const HlfTables& hlf,
              const HtjTables& htj);

    void Run();

private:
    // The frame and the header (hlf_reader.cpp).
    void AskMetricOfProject();
    void FirstRowChecks(const Row& first, const QString& what, bool& footMarkSeen);
    bool AskMetric();
    void SaveHeader();
    void ReadDateRequired(const Value& date);
    HlfLengths Lengths() const { return {metricLengths_, fractions_}; }
    QString Label(const QString& base, bool addNumber);
    int NextCounterOf(const QString& base, bool repeated) const;
    void Posted(DataSet& lines);
    std::vector<HlfSection> Sections(const Rows& header, bool markGroups);

    // The translators (hlf_translate.cpp).
    QString TranslateFitting(const QString& name, bool report = true);
    QString TranslatePipeAbbr(const QString& pipeType);
    QString TranslatePipeFinish(const QString& pipeType) const;
    QString TranslateEndPrep(const Value& endPrep) const;
    QString TranslateOutlet(const QString& code) const;
    bool IsOutletCode(const QString& code) const;
    QString TranslateFitPos(const Value& fitPos, const QString& label);
    QString TranslateMiscMatl(const Value& partNo);
    QString TranslateHanger(const Value& code);
    void ReadFittingSize2(const QString& fitting, const QString& abbr);
    void ClearExtraSizes(const QString& abbr);
    void WriteSizes(DataSet& set, bool withPipeSize, const QString& diameter);
    void WriteFittingSizes(DataSet& set);
    void CheckItem(DataSet& lines, bool withBranch);

    // Pipe groups and branch lines (hlf_lines.cpp).
    bool AddPipeGroup(const QString& pipeType, const QString& color, const Value& endPrep);
    void SaveLineData();
    void LineRow(const Row& row, const HlfSection& section, QString& previousBase);
    void FillLine(const Row& row, const HlfSection& section);
    void ReportLine(const QString& fitting, const QString& where);

    // Mains, their outlets and the long-pipe split (hlf_mains.cpp, hlf_split.cpp).
    void SaveWeldData();
    void MainRow(const Row& row, const HlfSection& section, const QString& base);
    void NewPipePiece(const Row& row, const HlfSection& section);
    void FurtherSegment(const Row& row, const HlfSection& section);
    QString TranslateMainFitting(const QString& fitting);
    void AddFittingLine(const Row& row, const HlfSection& section);
    void AddWeldOutlet(const Row& row, const HlfSection& section);
    void PutFittingOnOutlet(const Row& row);
    void FittingOnLine(const Row& row, const HlfSection& section);
    void ReportMainLine();
    void SplitLongPipe(const Row& row, const HlfSection& section);
    bool SplitOnce(const Row& row, const HlfSection& section, float maxFeet, float clearance);
    void AppendPipePiece(const Row& row, const HlfSection& section, int feet, const QString& inches);
    void MoveEndFitting(int cutLineId, int fittingId);
    void AppendMainLine(const HlfSection& section);
    void AppendLinkedLine(const HlfSection& section, int linkTo);
    int LinkFitting(int pipeId);
    int EndOfFittings(int pipeId);
    static bool OnLine(DataSet& rows, ColumnName key, int id);
    const Row* CurrentLine();
    void SetLength(DataSet& lines, int feet, const QString& inches);
    const Row* LastOutlet();

    // Loose material and hangers (hlf_loose.cpp).
    void SaveLooseData();
    void LooseRow(const Row& row);
    void LooseQtyInFeet(DataSet& lines, const Row& row, const QString& abbr);
    void SaveHangerData();
    void HangerRow(const Row& row, const HlfSection& section, QString& lastBase);
    void AddHangerPipeGroup(const QString& color);
    int GroupCount(const Value& numDups, const QString& label);

    const TModDB& db_;
    const Context& context_;
    ImportRun& run_;
    ImportHost& host_;
    NewJob& job_;
    const HlfTables& hlf_;
    const HtjTables& htj_;
    FractionMode fractions_;
    ImportErrors errors_;
    QString noFitting_;
    bool minWeld6_ = false;

    // The whole import.
    bool metricConfirmed_ = false, metricLengths_ = false, metricSizes_ = false, metricAsked_ = false;
    bool ccWarningShown_ = false;
    int groupCount_ = 0;
    int lineCount_ = 0;
    int labelCounter_ = 1;
    QString labelLetters_;
    QString labelBase_;
    std::vector<QString> labels_;  ///< Of the lines written, in order.
    QSet<QString> reportedPipeTypes_;

    // The item being converted.
    std::array<QString, 4> sizes_;
    QString sizeP_, finish_, fitAbbr_;

    // The current pipe group.
    int groupId_ = 0;
    QString groupPipeCode_, groupColor_, groupFinish_;
    QString pipeType_ = "xx", color_;

    // The current line of the mains.
    int lineId_ = 0;
    int lastLineId_ = 0;  ///< Of the branch line written last.
    QString lineLabel_;
    int feet_ = 0;
    float inches_ = 0, running_ = 0, breakLength_ = 0, rowInches_ = 0;
    QString endOp_, orien_ = "1", lastOutletOrien_;
    bool newPiece_ = true, outletAdded_ = false, threadedFound_ = false, numberMainLabels_ = false;
    QString lastBase_ = "xx", currentMain_ = "xx", previousMain_ = "xx";
    int sizesRead_ = 0, outletCount_ = 1, lastOutletId_ = 0;
    QSet<int> movedOutlets_;  ///< Placed on their line by a cut, no longer by their running length.
};

}  // namespace korvel
