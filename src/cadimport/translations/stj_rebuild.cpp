/*
 * Refills the Item table with one row for each part of the parts database, and brings the Pipe
 * table in line with its pipe definitions. For each part the abbreviation is found first, because
 * it decides how the sizes are written, which of them stay and whether the first two change
 * places. Both fills read their sources before they open a transaction, write through the data set
 * they are given and commit at the very end, so an exception on the way commits nothing.
 */
#include "cadimport/translations/stj_rebuild.h"

#include "cadimport/hlf/hlf_import.h"
#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kInchesPerFoot = 12;

/// Zeros that say nothing: "2.0" is "2", "0.500" is ".5", "10" stays.
QString WithoutSpareZeros(QString size) {
    if (size.endsWith(".0"))
        size.chop(2);
    // A size of zero does not survive this: "0.0" is cut to "0" above and to an empty text here.
    while (size.startsWith('0'))
        size.remove(0, 1);
    while (size.contains('.') && size.endsWith('0'))
        size.chop(1);
    if (size.endsWith('.'))
        size.chop(1);
    return size;
}

/// The part's sizes, cut to what its family takes.
void FitSizes(const TModDB& db, Row& item) {
    const QString abbr = item.Trimmed("Abbr");
    const int sizes = db.Abbrs().GetAbbrNoSizes(abbr);
    // Only a repeat of the first size is dropped here; a second size that differs from it passes
    // this test.
    if (sizes == 1 && item.Trimmed("Size1") == item.Trimmed("Size2"))
        item.Set("Size2", QString());
    if (sizes <= 2) {
        item.Set("Size3", QString());
        item.Set("Size4", QString());
    }
    if (sizes == 0) {
        item.Set("Size1", QString());
        item.Set("Size2", QString());
    }
    if (db.Parts().IsPipeAbbr(abbr))
        item.Set("Size2", QString());
}

// Puts the larger of the first two sizes first, comparing them as numbers: ".5" and "2" become "2"
// and ".5".
void SwapWeldFittingSizes(const TModDB& db, Row& item) {
    if (db.Assemblies().GetAbbrGroupName(item.Trimmed("Abbr")) != "Weld Fitting")
        return;
    if (VarToFloatParsed(item.Get("Size2")) > VarToFloatParsed(item.Get("Size1"))) {
        const Value first = item.Get("Size1");
        item.Set("Size1", item.Get("Size2"));
        item.Set("Size2", first);
    }
}

/// The DAT translation's abbreviation of a maker's part number, found as the database compares texts.
QString DtjAbbrOf(const RowIndex* dtjCodes, const QString& makersPart) {
    const Row* found = dtjCodes ? dtjCodes->First({makersPart}) : nullptr;
    return found ? found->Trimmed("abbr") : QString();
}

}  // namespace

// A nipple's length is turned from feet to inches before the table is looked at, so "0.5" gives
// the text of 6 inches, while as an ordinary size it gives ".5". The table matches the whole text
// exactly; anything else only loses its spare zeros, as "2.50" does to become "2.5".
QString StjSizeText(const QString& size, const QString& abbr, bool nippleLength, const TModDB& db) {
    if (abbr.trimmed().compare("NIP", Qt::CaseInsensitive) == 0 && nippleLength)
        return InchesToText(static_cast<float>(VarToFloatParsed(size) * kInchesPerFoot), db.context.fractionMode);
    static const QHash<QString, QString> kFractions{
        {"0.25", ".2"},  {"0.3", ".38"}, {"0.375", ".38"}, {"0.5", ".5"},     {"0.562", ".5"},
        {"0.625", ".6"}, {"0.75", ".7"}, {"0.8", ".88"},   {"0.875", "0.88"}, {"1.25", "1.2"}};
    const auto fraction = kFractions.constFind(size);
    return fraction != kFractions.constEnd() ? *fraction : WithoutSpareZeros(size);
}

QString StjFinishOf(const QString& code) {
    if (code == "B")
        return "Black";
    if (code == "G")
        return "Galvanized";
    // An empty code counts as black, and an unknown one passes through unchanged.
    return code.isEmpty() ? QString("Black") : code;
}

std::optional<StjPartsProblem> CheckStjParts(const QString& folder, const QString& password) {
    // The name is appended as it is, so `folder` has to end in a separator.
    const QString path = folder + kMasterDbProName;
    if (!FileExists(path))
        return StjPartsProblem{"Could not locate master file:\r\n" + ShownPath(path), "FILE NOT FOUND"};
    const StjPartsProblem unreadable{"Could not open master file:\r\n" + ShownPath(path), "Can Not open master file"};
    if (IsPasswordProtected(path, password))
        return unreadable;
    try {
        // The condition is never true, so no row is fetched; the query still fails when the table
        // or its column is missing.
        Connection(path, OpenMode::ReadOnly).Query("SELECT PartNo FROM Parts WHERE 1 = 0");
    } catch (const Error&) {
        return unreadable;
    }
    return std::nullopt;
}

int PopulateStjItems(const TModDB& db, DataSet& items, Connection& parts, const std::vector<Row>* dtjAbbrs,
                     const std::function<void(const QString&)>& progress) {
    const Rows sources = parts.Query("SELECT * FROM Parts ORDER BY PartNo");
    std::optional<RowIndex> dtjCodes;
    if (dtjAbbrs)
        dtjCodes.emplace(*dtjAbbrs, std::vector<ColumnName>{"PCPabbr"});
    const DataSet::Quiet quiet(items);
    Transaction transaction(items.Database());
    // The delete goes to the database directly, past `items`, so the set is read again before rows
    // are appended to it.
    items.Database().Execute("DELETE FROM Item");
    items.Requery();
    for (const Row& part : sources) {
        if (progress)
            progress(part.Trimmed("PartNo") + " :  " + part.Trimmed("Description"));
        Row& item = items.Append();
        item.Set("PartNo", part.Trimmed("PartNo"));
        item.Set("Description", part.Trimmed("Description"));
        item.Set("TYLFinish", part.Trimmed("Finish"));
        item.Set("DornPartNo", part.Trimmed("DornPartNo"));
        // Without a DAT table, or when it lacks the number, the abbreviation is empty and no size
        // is taken for a nipple length.
        const QString abbr = DtjAbbrOf(dtjCodes ? &*dtjCodes : nullptr, part.Trimmed("DornPartNo"));
        item.Set("Abbr", abbr);
        for (const int size : {1, 2, 3, 4}) {
            const ColumnName column(QString("Size%1").arg(size));
            item.Set(column, StjSizeText(part.Trimmed(column), abbr, size == 2, db));
        }
        // Works on the converted sizes: "0.3" and "0.375" are both ".38" by now, so in a family of
        // one size the second goes as a repeat.
        FitSizes(db, item);
        item.Set("Finish", StjFinishOf(part.Trimmed("Finish")));
        SwapWeldFittingSizes(db, item);
        items.Post();
    }
    transaction.Commit();
    return static_cast<int>(sources.size());
}

void CheckStjPipes(DataSet& pipes, Connection& parts) {
    const Rows definitions = parts.Query("SELECT * FROM PipeDef ORDER BY PipeCode");
    const Rows pipeParts = parts.Query("SELECT * FROM Parts WHERE StockGroupID = \"Pipe\" ORDER BY PartNo");
    const RowIndex pipePartsByNumber(pipeParts, {"PartNo"});
    const DataSet::Quiet quiet(pipes);
    Transaction transaction(pipes.Database());
    // Every pipe starts out marked, and the loop clears the mark of each code it meets.
    pipes.Database().Execute("UPDATE Pipe SET NotIn = True");
    pipes.Requery();
    QString previous = "xxx";
    for (const Row& definition : definitions) {
        const QString code = definition.Trimmed("PipeCode");
        // The definitions come sorted by code, so repeats follow one another and only the first
        // row of a code is used.
        if (code == previous)
            continue;
        previous = code;
        Row& pipe = pipes.Locate("PipeCode", code) ? pipes.Edit() : pipes.Append();
        // A row just appended has no code yet; a pipe that was found keeps the finish it has.
        if (pipe.Trimmed("PipeCode").isEmpty()) {
            pipe.Set("PipeCode", code);
            pipe.Set("Finish", "Black");
        }
        pipe.Set("NotIn", false);
        const QString partNo = definition.Trimmed("PartNo");
        if (const Row* part = pipePartsByNumber.First({partNo})) {
            pipe.Set("ExampleDescription", part->Trimmed("Description"));
            pipe.Set("SC_DOMESTIC", part->Trimmed("SC_DOMESTIC"));
        } else {
            // With no such part in the group "Pipe", the part number stands in for the description
            // and SC_DOMESTIC is left as it was.
            pipe.Set("ExampleDescription", partNo);
        }
        pipes.Post();
    }
    transaction.Commit();
    if (!pipes.IsEmpty())
        pipes.First();
}

}  // namespace korvel
