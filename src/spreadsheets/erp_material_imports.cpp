/*
 * Reads a workbook row by row and writes names or weights into the Matl table, collecting a report
 * line for each item or name changed and each row skipped. The three public functions share one
 * path: ColumnsOf resolves the column letters, ItemsByColumn takes a snapshot of the items, and
 * ImportRows drives a `read` lambda through ReadRows. The lambdas fill the caller's counts and
 * report by reference, and ReadRows looks at both only after the last row. The reload, the message
 * and the report display come after the commit.
 */
#include "spreadsheets/erp_material_imports.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <optional>

#include "core/context.h"
#include "core/folders.h"
#include "core/text_editor.h"
#include "core/xls_mod.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "platform/workbook/formula.h"
#include "schema/catalogue.h"
#include "spreadsheets/erp_sheet.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Matl = cat::Matl;

/// The most columns an .xls worksheet has.
constexpr int kSheetColumns = 256;
constexpr char kOriginalName[] = "BrennicOrig";

using Columns = std::array<int, 3>;

/// What a row of the sheet is read against: the items, looked up by one of their columns as it stood when the
/// import began.
struct Item {
    // The order of the fields matters: ItemsByColumn fills them by position.
    int id = 0;
    QString listNo;
    QString brennic;
    QString weight;
};
using ItemsBy = QHash<QString, QList<Item>>;

// The column name is spliced into the SQL because a placeholder cannot stand for one, so callers
// pass fixed names. The alias KeyText lets the same code read whichever column was asked for.
// Items without a value there share the empty key, and within a key they stand in ListNo order,
// which is also the order of their report lines.
ItemsBy ItemsByColumn(Connection& file, const QString& column) {
    ItemsBy items;
    for (const Row& row : file.Query("SELECT ID, ListNo, BrennicPartName, Weight, " + column +
                                     " AS KeyText FROM Matl ORDER BY ListNo, ID"))
        items[row.Trimmed("KeyText")].push_back({row.Get("ID").ToInt(), row.Trimmed(Matl::ListNo),
                                                 row.Trimmed(Matl::BrennicPartName), row.Trimmed(Matl::Weight)});
    return items;
}

struct Report {
    QString path;
    QStringList lines;  ///< The title first
};

// Takes the row counted from 0 and shows it as a spreadsheet does: row 4 gives "(Row:5)".
QString RowText(int row) {
    return "(Row:" + QString::number(row + 1) + ")";
}

/// Closes the workbook on every way out.
struct OpenBook {
    // A reference, so the context must outlive this object. ReadRows creates it only after a
    // successful open and closes the workbook itself on the failed one.
    const Context& context;
    ~OpenBook() { context.xls.CloseWorkbooks(); }
};

// Resolves the first `count` letters only, so the name import, which passes 2, accepts anything in
// the third. ErpColumn has told the user about a bad letter by the time this returns nothing, and
// stopping there keeps it to one message.
std::optional<Columns> ColumnsOf(const Context& context, const MaterialSheet& sheet, int count) {
    Columns columns{};
    for (int index = 0; index < count; ++index) {
        const auto column = ErpColumn(context, sheet.columns[index]);
        if (!column)
            return std::nullopt;
        columns[index] = *column;
    }
    return columns;
}

/// A Brennic name as the catalogue keeps it.
QString NameOf(const MaterialSheet& sheet, const QString& cell) {
    // An empty cell stays empty instead of becoming the bare prefix, because the imports take an
    // empty name to mean that there is none. With the prefix "ab-" the cell "x12" gives "AB-X12".
    return cell.isEmpty() ? QString() : (sheet.prefix.trimmed() + cell).toUpper();
}

// Skipped rows do not count, so a run that only skipped rows ends as "NO CHANGES MADE" and its
// report is deleted.
bool Changed(const MaterialImportCounts& counts) {
    return counts.changed + counts.added > 0;
}

/// Reads the rows from the start row in one transaction; `read` answers false to end the reading early. The
/// report is written, or deleted when nothing changed, before the changes are stored: nothing is stored when the
/// sheet cannot be opened or any write fails.
bool ReadRows(const TModDB& db, const MaterialSheet& sheet, const Report& report, const MaterialImportCounts& counts,
              const std::function<void()>& before, const std::function<bool(int row)>& read) {
    const Context& context = db.context;
    if (!OpenErpWorkbook(context, sheet.workbook, sheet.worksheet)) {
        context.xls.CloseWorkbooks();
        return false;
    }
    const OpenBook book{context};
    const int lastRow = ErpLastRow(context);
    // Stays -1 when no row is read, as for an empty sheet, whose last row is -1 too.
    int lastRead = -1;
    // Declared after `book`, so it is destroyed first and the workbook closes last.
    Transaction transaction(*db.Files().matl);
    // Runs inside the transaction and ahead of the first row, so what it writes is stored or
    // dropped together with the rows' changes.
    if (before)
        before();
    // The start row counts from 1 and the sheet's rows from 0: 2 becomes 1, while 0 or less is
    // raised to 0.
    for (int row = std::max(0, sheet.startRow - 1); row <= lastRow; ++row) {
        lastRead = row;
        context.progress.SetStatus("Reading row: " + QString::number(row + 1));
        if (!read(row))
            break;
    }
    if (Changed(counts))
        WriteLines(report.path, report.lines);
    else
        DeleteFile(report.path);
    transaction.Commit();
    // Given the last row read and not the last one in the sheet, so an import that ended early at
    // a blank row does not warn. The format is taken while the workbook is still open.
    WarnOfRowLimit(context, lastRead, context.xls.XLSrw().format);
    return true;
}

/// Reads the rows, then shows the report when something changed; otherwise it is deleted and the user is told
/// so. `told` gives the message from the counts, once the rows are read.
void ImportRows(const TModDB& db, const MaterialSheet& sheet, const Report& report, MaterialImportCounts& counts,
                const std::function<void()>& before, const std::function<bool(int row)>& read,
                const std::function<QString()>& told, const QString& caption) {
    if (!ReadRows(db, sheet, report, counts, before, read))
        return;
    // Set before the check for changes: a sheet that was read through without any adjustment also
    // counts as done.
    counts.done = true;
    const Context& context = db.context;
    if (!Changed(counts)) {
        ShowInfo(context.prompts, "There were no adjustments found in this file.", "NO CHANGES MADE");
        return;
    }
    // Must follow the commit in ReadRows, so that the reload finds the new values.
    ReloadCatalogueTable(db, Matl::kTable);
    ShowInfo(context.prompts, told(), caption);
    ShowWrittenText(context, report.path);
}

/// How a column of the items that a row names is brought to the row's value.
struct ItemChange {
    // Must name the same column that `kept` holds, or the comparison and the update would concern
    // different values.
    const char* column;
    QString Item::*kept;  ///< The item's value, as this import has left it so far
    QString value;
    std::function<bool(const QString& kept)> same;
    std::function<bool(const QString& kept)> none;  ///< Setting it counts as adding, else as changing
    std::function<QString(const Item&)> added;      ///< The report's lines, given the item before the change
    std::function<QString(const Item&)> changed;
};

// Writes the value to those items that do not have it yet and leaves the others out of the counts
// and the report. The items are updated in place, so when a key comes again further down the
// sheet, its row is compared with what the earlier row left.
void ChangeItems(Connection& file, QList<Item>& items, const ItemChange& change, MaterialImportCounts& counts,
                 QStringList& lines) {
    for (Item& item : items) {
        const QString& kept = item.*change.kept;
        if (change.same(kept))
            continue;
        file.Execute("UPDATE Matl SET " + QString(change.column) + " = ? WHERE ID = ?", {change.value, item.id});
        // `kept` refers into the item itself, so this test and the report line must come before
        // the assignment that ends the loop body; after it both would see the new value as the old
        // one.
        const bool added = change.none(kept);
        ++(added ? counts.added : counts.changed);
        lines << (added ? change.added(item) : change.changed(item));
        item.*change.kept = change.value;
    }
}

QString SkippedText(int skipped) {
    return skipped > 0 ? "\r\nand " + QString::number(skipped) + " skipped" : QString();
}

// Rounds to hundredths and drops trailing zeros: 12.346 becomes "12.35" and 12.50 becomes "12.5".
QString WeightText(double weight) {
    return QString::number(std::round(weight * 100) / 100, 'g', 15);
}

// Compares whole hundredths, so neither the way a weight is written nor a smaller difference
// counts as a change: "12.50" and 12.504 both give 1250. Stored text that is no number never
// matches.
bool SameWeight(const QString& stored, double weight) {
    bool number = false;
    const double value = stored.toDouble(&number);
    return number && std::llround(value * 100) == std::llround(weight * 100);
}

// Empty text and any spelling of zero, such as "0.00", count as no weight. Other text that is no
// number counts as a weight, so replacing it is reported as a change.
bool NoWeight(const QString& stored) {
    bool number = false;
    const double value = stored.toDouble(&number);
    return stored.isEmpty() || (number && value == 0);
}

}  // namespace

// Each row looks up its Merrow number in the snapshot and hands the items found to ChangeItems.
// Without valid columns it returns with `done` false before anything is read.
MaterialImportCounts ImportBrennicNamesFromXls(const TModDB& db, const MaterialSheet& sheet) {
    const Context& context = db.context;
    const ProgressScope notice(context.progress, "Importing Brennic names");
    MaterialImportCounts counts;
    const auto columns = ColumnsOf(context, sheet, 2);
    if (!columns)
        return counts;
    Connection& file = *db.Files().matl;
    // Not const, because ChangeItems records the new names in it.
    ItemsBy byMerrow = ItemsByColumn(file, "PartNo");
    // The rename import uses the same path, so a run of either one that changes nothing also
    // deletes the report that the other left.
    Report report{context.folders.userDataFolder + "Import.txt",
                  {"Brennic Name import Change results: " + sheet.workbook, ""}};
    const auto read = [&](int row) {
        const QString merrow = ErpCellText(context, row, (*columns)[0]);
        // A row without a number is passed over without being counted as skipped, and reading goes
        // on to the sheet's last row.
        if (merrow.isEmpty())
            return true;
        const QString name = NameOf(sheet, ErpCellText(context, row, (*columns)[1]));
        const auto found = byMerrow.find(merrow);
        if (found == byMerrow.end() || name.isEmpty()) {
            ++counts.skipped;
            // When the name is missing and the number is unknown too, the missing name is what
            // gets reported.
            report.lines << (name.isEmpty() ? "No Brennic name for Merrow # " : "Could not find in table Merrow # ") +
                                merrow + " " + RowText(row);
            return true;
        }
        ChangeItems(file, *found,
                    {.column = "BrennicPartName",
                     .kept = &Item::brennic,
                     .value = name,
                     .same = [&](const QString& kept) { return kept == name; },
                     .none = [](const QString& kept) { return kept.isEmpty(); },
                     .added =
                         [&](const Item& item) {
                             return "Added Brennic " + name + " to (" + item.listNo + ") Merrow # " + merrow;
                         },
                     .changed =
                         [&](const Item& item) {
                             // Called before ChangeItems stores the new name in the item, so
                             // `item.brennic` is still the old one.
                             return "Changed Brennic of (" + item.listNo + ") Merrow # " + merrow + " From " +
                                    item.brennic + " to " + name;
                         }},
                    counts, report.lines);
        return true;
    };
    ImportRows(
        db, sheet, report, counts, {}, read,
        [&] {
            return QString("There were %1 Brennic names added and %2 Brennic names changed")
                       .arg(counts.added)
                       .arg(counts.changed) +
                   SkippedText(counts.skipped) + ".\r\nThe report will be displayed next.";
        },
        "CHANGE REPORT");
    return counts;
}

// Unlike the other two imports this one does not go through ChangeItems: one UPDATE per row
// renames all items of a name, and the snapshot serves only to tell whether the name existed and
// how many items had it.
MaterialImportCounts ImportBrennicNameChangesFromXls(const TModDB& db, const MaterialSheet& sheet) {
    const Context& context = db.context;
    const ProgressScope notice(context.progress, "Importing Brennic name changes");
    MaterialImportCounts counts;
    const auto columns = ColumnsOf(context, sheet, 3);
    if (!columns)
        return counts;
    Connection& file = *db.Files().matl;
    // Both `keep` and the UPDATE of each row need this column, so it is added, when absent, before
    // ReadRows opens its transaction.
    if (!file.HasColumn(Matl::kTable, kOriginalName))
        file.AddColumn(Matl::kTable, {.name = kOriginalName, .type = ValueType::Text, .size = 50});
    // The names as they stood before the sheet, which each row is judged by.
    const ItemsBy byName = ItemsByColumn(file, "BrennicPartName");
    Report report{context.folders.userDataFolder + "Import.txt",
                  {"Brennic Name change import results: " + sheet.workbook, ""}};
    // Passed as `before`: it overwrites what an earlier import kept, so BrennicOrig describes the
    // names at the start of this run.
    const auto keep = [&file] { file.Execute("UPDATE Matl SET BrennicOrig = BrennicPartName"); };
    const auto read = [&](int row) {
        const QString current = NameOf(sheet, ErpCellText(context, row, (*columns)[0]));
        if (current.isEmpty())
            return true;
        const QString renamed = NameOf(sheet, ErpCellText(context, row, (*columns)[1]));
        const QString description = ErpCellText(context, row, (*columns)[2]);
        const auto found = byName.find(current);
        // Both names have been through NameOf, so a new name that differs from the current one
        // only in case or outer blanks is no rename.
        if (found == byName.end() || renamed.isEmpty() || renamed == current) {
            ++counts.skipped;
            report.lines << (found == byName.end() ? "Could not find in table Brennic " : "No new name for Brennic ") +
                                current + " " + RowText(row);
            return true;
        }
        // Matched on BrennicOrig, not on the column being written. With the rows A1 to B1 and B1
        // to C1, matching on BrennicPartName would let the second row catch the items that the
        // first had just renamed and carry them on to C1. When a current name stands in two rows,
        // the later row wins and both are counted.
        file.Execute("UPDATE Matl SET BrennicPartName = ? WHERE BrennicOrig = ?", {renamed, current});
        // `added` stays 0 in this import, so this count alone decides whether there is a report.
        ++counts.changed;
        report.lines << "Changed Brennic " + current + " to " + renamed + " for " + QString::number(found->size()) +
                            " items: " + description;
        return true;
    };
    ImportRows(
        db, sheet, report, counts, keep, read,
        [&] {
            return QString("There were %1 Brennic names changed").arg(counts.changed) + SkippedText(counts.skipped) +
                   ".\r\nThe report will be displayed next.";
        },
        "CHANGE REPORT");
    return counts;
}

MaterialImportCounts ImportWeightsFromXls(const TModDB& db, const MaterialSheet& sheet) {
    const Context& context = db.context;
    const ProgressScope notice(context.progress, "Importing weights");
    MaterialImportCounts counts;
    const auto columns = ColumnsOf(context, sheet, 3);
    if (!columns)
        return counts;
    Connection& file = *db.Files().matl;
    ItemsBy byName = ItemsByColumn(file, "BrennicPartName");
    Report report{context.folders.userDataFolder + "WeightImport.txt",
                  {"Process report for Weight Import: " + sheet.workbook, ""}};
    const auto read = [&](int row) {
        const QString warehouse = ErpCellText(context, row, (*columns)[0]);
        const QString name = NameOf(sheet, ErpCellText(context, row, (*columns)[1]));
        // This is the only import that ends early: rows below the first one with neither warehouse
        // nor name are not read. A row with just one of the two is still processed.
        if (warehouse.isEmpty() && name.isEmpty())
            return false;
        const QString cell = ErpCellText(context, row, (*columns)[2]);
        bool number = false;
        const double weight = cell.toDouble(&number);
        const auto found = byName.find(name);
        // An empty cell fails the conversion to a number, so it is skipped and does not clear a
        // weight. Zero is accepted. The conversion expects a decimal point, so "1,5" is skipped.
        if (found == byName.end() || !number || weight < 0) {
            ++counts.skipped;
            report.lines << (found == byName.end() ? "Could not find in table " + RowText(row) + ": "
                                                   : "Weight of " + cell + " skipped for " + RowText(row) + ": ") +
                                warehouse + ", " + name;
            return true;
        }
        // The rounded text is stored, while the comparison below uses the cell's own number. With
        // "0" stored, a cell of 4.256 is added as "4.26"; a later row of 4.26 for that name gives
        // 426 hundredths on both sides and changes nothing.
        const QString text = WeightText(weight);
        ChangeItems(
            file, *found,
            {.column = "Weight",
             .kept = &Item::weight,
             .value = text,
             .same = [&](const QString& kept) { return NoWeight(kept) ? weight == 0 : SameWeight(kept, weight); },
             .none = NoWeight,
             .added =
                 [&](const Item& item) {
                     // The warehouse appears only in the report; it plays no part in choosing the
                     // items.
                     return "Weight added for (" + item.listNo + "): " + name + " of " + text + " for Whse " +
                            warehouse;
                 },
             .changed =
                 [&](const Item& item) {
                     return "Weight value changed for (" + item.listNo + "): " + name + " From " + item.weight +
                            " to " + text + " for Whse " + warehouse;
                 }},
            counts, report.lines);
        return true;
    };
    ImportRows(
        db, sheet, report, counts, {}, read,
        [&] {
            // Added and changed weights are told as one sum; the report's lines keep them apart.
            return QString("There were %1 items set with a Weight, %2 skipped.")
                       .arg(counts.changed + counts.added)
                       .arg(counts.skipped) +
                   "\r\nReport to follow";
        },
        "COMPLETED");
    return counts;
}

}  // namespace korvel
