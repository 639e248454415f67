/*
 * Reads pieces-per-hour figures from a worksheet and stores them in the `PPH` columns of the
 * chosen warehouses. The catalogue rows are loaded into memory first; each sheet row is then
 * looked up there by a text key, and the database and the copy in memory are updated together.
 * Counts and report lines gather in the import object as it reads. Reading, writing the report and
 * committing happen in that order inside one transaction, and the messages come after the workbook
 * is closed.
 */
#include "spreadsheets/pieces_per_hour_import.h"

#include <QHash>
#include <cmath>

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/text_editor.h"
#include "core/xls_mod.h"
#include "data/catalogue/branches.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/system/progress.h"
#include "platform/system/text_file.h"
#include "spreadsheets/erp_sheet.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// A fifth empty family cell in a row ends the sheet.
constexpr int kEmptyRowsAllowed = 4;
constexpr char kReportName[] = "OperPerHoureXLSimportReport.txt";

// Positions in the five column numbers, in the order of the letters in
// `PiecesPerHourSheet::columns`; the two must change together.
enum Column { kAbbr, kSize1, kSize2, kFinish, kOps };

struct Operation {
    // Updates go to this row; the list number serves only the report.
    int pphId = 0;
    QString listNo;
    std::vector<double> values;  ///< One for each chosen warehouse
};

/// A size typed as ".5" reads back from the sheet as 0.5.
QString SizeText(const QString& size) {
    bool number = false;
    // Fifteen significant digits make ".5", "0.50" and "0.5" all "0.5". Text that is no number,
    // such as "1/2", stays as it is, and so does an empty size, which `Key` tests for.
    const double value = size.toDouble(&number);
    return number ? QString::number(value, 'g', 15) : size;
}

/// What a row of the sheet names: the family, its sizes as far as they are given, and the finish.
QString Key(const QString& abbr, const QString& given1, const QString& given2, const QString& finish) {
    const QString size1 = SizeText(given1);
    const QString size2 = SizeText(given2);
    // Size 2 is tested first, so a row with only a size 2 still gets the "4" form, with an empty
    // part for size 1. Family "Elb", size ".5" and finish "Blk" give the parts 3, ELB, 0.5, BLK.
    // The separator keeps neighbouring parts from running together.
    const QStringList parts = !size2.isEmpty()   ? QStringList{"4", abbr, size1, size2, finish}
                              : !size1.isEmpty() ? QStringList{"3", abbr, size1, finish}
                                                 : QStringList{"2", abbr, finish};
    return parts.join('\x1f').toUpper();
}

/// The operation items with a `PPH` row, found by each of the three keys; the first in list-number order wins.
class Operations {
public:
    // Loads the whole join once, so that a sheet row costs a hash lookup and no query. `values`
    // follows the order of `fields`, which lets `Take` use one index for both.
    Operations(Connection& file, const std::vector<QString>& fields) {
        QString sql = "SELECT Matl.ListNo, Matl.Abbr, Matl.Size1, Matl.Size2, Matl.Finish, PPH.ID AS PPHID";
        for (const QString& field : fields)
            sql += ", PPH." + QuoteName(field);
        sql += " FROM Matl INNER JOIN PPH ON PPH.ListNo = Matl.ListNo ORDER BY Matl.ListNo, Matl.ID";
        for (const Row& row : file.Query(sql)) {
            Operation operation{row.Get("PPHID").ToInt(), row.Trimmed("ListNo"), {}};
            for (const QString& field : fields)
                operation.values.push_back(row.Get(ColumnName(field)).ToDouble());
            all_.push_back(operation);
            // An index and not a pointer, because `all_` may move its elements while it grows.
            const int index = static_cast<int>(all_.size()) - 1;
            const QString abbr = row.Trimmed("Abbr"), size1 = row.Trimmed("Size1"), finish = row.Trimmed("Finish");
            // The shorter keys let a sheet row leave sizes out: with items of sizes 1 x 2 and 1 x
            // 3, a row giving only size 1 finds whichever comes first. An item without sizes makes
            // the same key repeatedly, which the test below absorbs.
            for (const QString& key : {Key(abbr, size1, row.Trimmed("Size2"), finish), Key(abbr, size1, {}, finish),
                                       Key(abbr, {}, {}, finish)})
                if (!byKey_.contains(key))
                    byKey_.insert(key, index);
        }
    }

    // Null when no item has the key. The pointer stays good because `all_` no longer grows after
    // construction, and `Take` writes through it.
    Operation* Find(const QString& key) {
        const auto found = byKey_.find(key);
        return found == byKey_.end() ? nullptr : &all_[*found];
    }

private:
    std::vector<Operation> all_;
    QHash<QString, int> byKey_;
};

QString Number(double value) {
    return QString::number(value, 'g', 15);
}

class PiecesPerHourImport {
public:
    // Keeps references to `db` and `sheet`, so both must outlive the import.
    PiecesPerHourImport(const TModDB& db, const PiecesPerHourSheet& sheet, const std::array<int, 5>& columns)
        : db_(db), context_(db.context), sheet_(sheet), columns_(columns) {
        // A fabrication ID of 3 gives the column `PiecePerHour3`. `fields_` and `sheet.warehouses`
        // therefore run in parallel, and `Take` pairs them by index.
        const BranchLookups branches = db.Branches();
        for (const QString& warehouse : sheet.warehouses)
            fields_.push_back("PiecePerHour" + QString::number(branches.BranchFabID(warehouse)));
        lines << "Process report for Operations per hour Import: " + sheet.workbook +
                     ", Whse: " + sheet.warehouses.join(", ")
              << "";
    }

    /// Answers the last row read.
    int Read() {
        // The caller's transaction is open on this same connection, so the updates belong to it.
        Connection& file = *db_.Files().matl;
        Operations operations(file, fields_);
        const int lastRow = ErpLastRow(context_);
        int empties = 0;
        // The user counts from 1 and cells are read from 0: start row 4 becomes 3, and anything
        // below 1 becomes the first row.
        int row = std::max(0, sheet_.startRow - 1);
        for (; row <= lastRow; ++row) {
            const QString abbr = Cell(row, kAbbr);
            if (abbr.isEmpty()) {
                if (++empties > kEmptyRowsAllowed)
                    break;
                continue;
            }
            // Only gaps in succession count, so scattered blank rows do not end the sheet early.
            empties = 0;
            Take(file, operations, row, abbr);
        }
        return row;
    }

    PiecesPerHourCounts counts;
    QStringList lines;

private:
    QString Cell(int row, Column column) const { return ErpCellText(context_, row, columns_[column]); }

    // Skips count sheet rows, whereas changed and unchanged count one for each warehouse, so a
    // single row can add to both.
    void Take(Connection& file, Operations& operations, int row, const QString& abbr) {
        const QString size1 = Cell(row, kSize1), size2 = Cell(row, kSize2), finish = Cell(row, kFinish);
        const QString named = abbr + ", " + size1 + ", " + size2 + ", " + finish;
        const QString rowText = "(Row:" + QString::number(row + 1) + ")";
        context_.progress.SetStatus("Reading row: " + QString::number(row + 1));
        Operation* operation = operations.Find(Key(abbr, size1, size2, finish));
        if (!operation) {
            ++counts.skipped;
            lines << "Could not find in table " + rowText + ": " + named;
            return;
        }
        const QString ops = Cell(row, kOps);
        // Kept to two decimals: 12.346 becomes 12.35, while 0.004 becomes 0 and is skipped below.
        // An empty or zero cell thus never clears a stored figure.
        const double value = std::round(VarToFloatParsed(Value(ops)) * 100) / 100;
        if (ops.isEmpty() || value == 0) {
            ++counts.skipped;
            lines << "Oper of zero skipped for (" + operation->listNo + ") " + rowText + ": " + named;
            return;
        }
        for (std::size_t index = 0; index < fields_.size(); ++index) {
            const QString warehouse = sheet_.warehouses[static_cast<int>(index)];
            double& stored = operation->values[index];
            // Compared in whole hundredths, so that a stored 12.5000001 and a read 12.5 both count
            // as 1250 and cause no update.
            if (std::llround(stored * 100) == std::llround(value * 100)) {
                ++counts.unchanged;
                lines << "Oper value unchanged for (" + operation->listNo + "): " + named + " From " + Number(stored) +
                             " for Whse " + warehouse;
                continue;
            }
            // A column name cannot be a bound parameter, so it is quoted into the statement, while
            // the value and the ID are bound.
            file.Execute("UPDATE PPH SET " + QuoteName(fields_[index]) + " = ? WHERE ID = ?",
                         {value, operation->pphId});
            lines << "Oper Per Hr value changed (" + operation->listNo + "): " + named + " From " + Number(stored) +
                         " to " + Number(value) + " for Whse " + warehouse;
            // A later sheet row for the same item is then compared with this figure, not with the
            // one loaded at the start.
            stored = value;
            ++counts.changed;
        }
    }

    const TModDB& db_;
    const Context& context_;
    const PiecesPerHourSheet& sheet_;
    std::array<int, 5> columns_;
    std::vector<QString> fields_;
};

// One column that cannot be resolved gives up the whole set, so no import starts with a column
// missing.
std::optional<std::array<int, 5>> ColumnsOf(const Context& context, const PiecesPerHourSheet& sheet) {
    std::array<int, 5> columns{};
    for (std::size_t index = 0; index < columns.size(); ++index) {
        const auto column = ErpColumn(context, sheet.columns[index]);
        if (!column)
            return std::nullopt;
        columns[index] = *column;
    }
    return columns;
}

void Conclude(const TModDB& db, const PiecesPerHourCounts& counts, const QString& report) {
    const Context& context = db.context;
    if (counts.changed > 0) {
        // Reloaded before `MaterialChanged` is posted, so that whoever handles the message finds
        // the new figures.
        ReloadCatalogueTable(db, "PPH");
        ShowInfo(context.prompts,
                 "There were " + QString::number(counts.changed) + " set Oper PH Values, " +
                     QString::number(counts.skipped) + " skipped\r\nReport to follow",
                 "COMPLETED");
        context.mainWindow.Post(MainMessage::MaterialChanged, {1});
        BumpMatlAdminVersion(db);
    } else {
        ShowInfo(context.prompts,
                 "There were no adjustments found in this file.\r\n" + QString::number(counts.unchanged) +
                     " Already set, " + QString::number(counts.skipped) + " Skipped.\r\n\r\nReport to follow",
                 "NO CHANGES MADE");
    }
    ShowWrittenText(context, report);
}

}  // namespace

// Answers zero counts, without opening the workbook, when a column is not resolved or no warehouse
// is chosen.
PiecesPerHourCounts ImportPiecesPerHour(const TModDB& db, const PiecesPerHourSheet& sheet) {
    const Context& context = db.context;
    const auto columns = ColumnsOf(context, sheet);
    if (!columns || sheet.warehouses.isEmpty())
        return {};
    const ProgressScope notice(context.progress, "Importing Operations per Hour");
    QString worksheet = sheet.worksheet;
    if (!context.xls.OpenWorkbook(sheet.workbook, worksheet)) {
        context.xls.CloseWorkbooks();
        ShowInfo(context.prompts, "There was a problem gathering data from the spreadsheet.", "IMPORT INCOMPLETE");
        return {};
    }
    // Taken while the workbook is still open, because the row-limit warning that needs it comes
    // after closing.
    const WorkbookFormat format = context.xls.XLSrw().format;
    PiecesPerHourImport import(db, sheet, *columns);
    const QString report = context.folders.userDataFolder + kReportName;
    int lastRead = 0;
    try {
        Transaction transaction(*db.Files().matl);
        lastRead = import.Read();
        // Written before the commit, so an exception from writing the report undoes the updates
        // too.
        WriteLines(report, import.lines);
        transaction.Commit();
    } catch (...) {
        // The transaction's scope has already ended here; what remains is to release the workbook
        // and pass the error on.
        context.xls.CloseWorkbooks();
        throw;
    }
    context.xls.CloseWorkbooks();
    WarnOfRowLimit(context, lastRead, format, RowLimitWording::Maximum);
    Conclude(db, import.counts, report);
    return import.counts;
}

}  // namespace korvel
