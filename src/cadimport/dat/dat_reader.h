// The inside of the DAT reader: one object for one listing, its stages in three files.
#pragma once

#include <QStringList>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "cadimport/dat/dat_translation.h"
#include "cadimport/import_run.h"
#include "cadimport/side_files.h"
#include "core/context.h"
#include "data/catalogue/item_key.h"
#include "platform/db/data_set.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Connection;
class DataSet;

/// Digits, points, slashes and "-": what a size or a length is written with.
inline bool IsSizeChar(QChar c) {
    return c.isDigit() || c == '.' || c == '/' || c == '-';
}

/// Takes the leading run of such characters off the text.
inline QString TakeSizeRun(QString& rest) {
    qsizetype end = 0;
    while (end < rest.size() && IsSizeChar(rest[end]))
        ++end;
    const QString run = rest.left(end);
    rest.remove(0, end);
    return run;
}

/// Thrown when the user stops the conversion.
struct DatStopped {};

/// The sizes, code and flags that one item token gives.
struct DatItem {
    std::array<QString, 4> sizes;
    QString code;
    bool bull = false;
    QString defaultSize1;  ///< The translation's, for a size that the catalogue does not know.
};

/// A fitting that a pipe token attaches to its end.
struct DatFitting {
    QString abbr;
    std::array<QString, 4> sizes;
    bool found = false;
};

class DatReader {
public:
    DatReader(const TModDB& db, ImportRun& run, ImportHost& host, NewJob& job, Connection& translation,
              QStringList lines);

    bool Run();

private:
    // File, header and sections (dat_reader.cpp).
    QString ReadLine();
    bool AtEnd() const { return next_ >= lines_.size(); }
    std::optional<QString> ReadHeader();
    void ReadHeaderBlock(const QString& first);
    /// False when the file ends before its END line.
    bool Sections(QString first);
    void ReadDateRequired(DataSet& header, const QString& text) const;
    void AddNonStock(const QString& line);
    void WriteNonStock();
    void Problem(const QString& line) { errors_.Write(line); }

    // Qualifiers, pipe groups and translations (dat_qualifier.cpp).
    bool IsQualifier(QString& line);
    bool StartsQualifier(const QString& line) const;
    QString PickPipe(QString& remembered, const QString& invalid, const QString& finishLetter);
    void ReadQualifier(const QStringList& tokens);
    void CreatePipeGroup();
    void WriteGroupColumns(bool withColor);
    void NewColorGroup(const QString& color);
    QString FinishName(const QString& letter) const;
    QString TranslateFitType(const QString& type);
    QString TranslateAbbr(const QString& code, DatItem& item);
    /// The code comes without its bull mark, which the item has taken off.
    QString RebuildCode(const QString& code, DatItem& item) const;
    bool IsTee(const QString& abbr) const { return teeList_.contains("|" + abbr + "|"); }

    // Items, outlets and attached fittings (dat_items.cpp).
    void ItemLine(QString line);
    qsizetype StartBlock(const QStringList& tokens);
    void ReadItem(const QString& token);
    void ItemToken(QString token);
    QString SplitSizes(QString rest, DatItem& item, bool& nothingLeft) const;
    void WriteSizes(const DatItem& item, const QString& abbr);
    void WriteLength(QString& rest, const QString& abbr);
    void TakeLengthAsSize(const QString& abbr, float inches);
    void WeldFlagAndSketch(QString& token);
    QString AttachedFitting(QString rest);
    /// The last part read, which may name the fitting at the end of the pipe; `unnamed` is its code when it names
    /// no outlet, told only when it names no fitting either.
    QString WeldOutlets(const QString& rest, std::optional<QString>& unnamed);
    double DistanceOf(const QString& distance) const;
    void AddFittingLine(int pipeLineId, int qty);
    void Release(RowId keep);
    QString Col(const char* name) const { return prefix_ + name; }
    QString SizeText(const QString& text) const;
    void FillOtherUnit(DataSet& set, std::initializer_list<const char*> columns);

    const TModDB& db_;
    const Context& context_;
    ImportRun& run_;
    ImportHost& host_;
    NewJob& job_;
    QStringList lines_;
    qsizetype next_ = 0;
    bool firstLine_ = true;
    FractionMode fractions_;
    Connection& translationFile_;
    DatTranslation dtj_;
    ImportErrors errors_;
    ImportInformation information_;

    // The job.
    bool metric_ = false;
    QString prefix_;
    QString defaultColor_;
    QString teeList_;
    QString lastPicked_;  ///< The pipe that the picker gave last.
    QString outletType_;
    bool labelWarningGiven_ = false;
    int groupCount_ = 0;
    int lineSortCount_ = 0;
    bool nonLister_ = false;
    bool nonListerNumbered_ = false;
    QStringList nonStock_;  ///< The non-lister lines, written to the header at the end.
    std::set<int> groupsWithLines_;
    std::vector<RowId> heldLines_;  ///< The lines that the reader may still change; the others it lets go.

    // The section of the last qualifier.
    QString lineNumber_;  ///< The first word of the line just read, for messages.
    QString wholeLine_;   ///< The line just read, with its first word whatever that is.
    bool inHeader_ = false;
    bool numbered_ = false;  ///< The lister numbers every line, the header's too.
    QString pipeFinish_, fitFinish_, pipeCode_, fitType_, outletSize_, color_;
    bool colorGiven_ = false;  ///< The qualifier names its colour.
    bool hanger_ = false, weldMark_ = false, lastWasHanger_ = false, prevQualifierHanger_ = false;
    int groupId_ = 0;
    int linesSinceQualifier_ = 1;
    QString lastToken_ = "999";
    bool join_ = false;

    // The block.
    QString label_, previousLabel_;
    static constexpr qint64 kBeyondAnyCount = qint64{1} << 31;
    qint64 qtyMultiplier_ = 1;
    std::array<qint64, 20> groupMultipliers_{};
    int level_ = 0;
    QString prevAbbr_, prevSize1_;
    ItemKey prevItem_;  ///< The previous line as the catalogue knows it: the nipple that a fitting may join.
    int prevLineId_ = 0;

    // The token.
    bool weld_ = false;
    QString sketchNote_;
    DatFitting fitting_;
    int lineId_ = 0;
    int outletSort_ = 0;
};

}  // namespace korvel
