/*
 * Puts one job's values into a row of an existing workbook, at columns that the user has chosen in
 * a map table. Constant tables tie a caption, the map's switch and letters, and a member of
 * `JobRowValues` together, so the same writing code serves both kinds of workbook. `WriteJobRow`
 * first turns the map into a list of cells, then opens the sheet, picks the row, writes, saves and
 * closes. The other functions supply its input: the branch's workbook location and the database
 * files that hold the column maps.
 */
#include "spreadsheets/job_transfer.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/folders.h"
#include "core/xls_mod.h"
#include "data/catalogue/availability.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/locations.h"
#include "data/open/own_file.h"
#include "data/open/working_copy.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "schema/load_xls.h"
#include "schema/xls.h"
#include "tessellib/dates.h"

namespace korvel {

using namespace xlsmap::FieldData;

// The null member pointer in the first entry is what makes `WriteCells` write today's date. The
// job number entry is what `RowForJob` looks for to find a job's earlier row.
const std::array<MappedValue, 6> kJobTransferValues = {
    MappedValue{"Date", "DateToday", DateToday, DateTodayColumn, nullptr},
    MappedValue{"Job Number", "JobNumber", JobNumber, JobNumberColumn, &JobRowValues::jobNumber},
    MappedValue{"Company Name", "CompanyName", CompanyName, CompanyNameColumn, &JobRowValues::companyName},
    MappedValue{"Project Name", "ProjectName", ProjectName, ProjectNameColumn, &JobRowValues::projectName},
    MappedValue{"Job Source", "JobSource", JobSource, JobSourceColumn, &JobRowValues::jobSource},
    MappedValue{"Branch", "BranchCode", BranchCode, BranchCodeColumn, &JobRowValues::branchCode},
};

// There is no job number among these, so `RowForJob` finds no earlier row to match and takes a
// free one for every write.
const std::array<MappedValue, 4> kPipeProductValues = {
    MappedValue{"Company Name", "CompanyName", CompanyName, CompanyNameColumn, &JobRowValues::companyName},
    MappedValue{"Project Name", "ProjectName", ProjectName, ProjectNameColumn, &JobRowValues::projectName},
    MappedValue{"Color", "ColorText", loadxls::FieldData::ColorText, loadxls::FieldData::ColorTextColumn,
                &JobRowValues::colorText},
    MappedValue{"Job Source", "JobSource", JobSource, JobSourceColumn, &JobRowValues::jobSource},
};

namespace {

/// "IV", the last column that every workbook, old or new, has.
constexpr int kLastColumn = 256;

// Columns that the table lacks read as empty text, or as false for the colours, so a file without
// them still gives a usable location.
TransferLocation LocationOf(const Row& row) {
    const auto text = [&row](const char* column) { return row.Has(column) ? row.Trimmed(column) : QString(); };
    return {.warehouse = text("Warehouse"),
            .name = text("Name"),
            .workbook = text("XLS"),
            .worksheet = text("XLSworksheet"),
            .colors = row.Has("XLSColors") && row.Get("XLSColors").ToBool()};
}

/// A mapped value's column, from 0; -1 for letters that name no column of a sheet.
int ColumnOf(const Row& map, const MappedValue& value) {
    static const QRegularExpression kLetters("^[A-Z]{1,2}$");
    const QString letters = map.Trimmed(value.letters).toUpper();
    // Letters count from 1 and the result from 0: "ab" becomes "AB", number 28, and gives 27. "IW"
    // is number 257, past the last column, and gives -1, as do an empty text and "A1", which fail
    // the pattern.
    const int number = kLetters.match(letters).hasMatch() ? XLSColumnToNumber(letters) : 0;
    return number >= 1 && number <= kLastColumn ? number - 1 : -1;
}

// Points into the caller's table of mapped values, which must outlive the list of cells.
struct MappedCell {
    const MappedValue* value;
    int column;
};

/// The values that the map writes. False, after telling the user, when one of them has no proper column.
bool CellsOf(const Context& context, const Row& map, std::span<const MappedValue> mapped,
             std::vector<MappedCell>& cells) {
    for (const MappedValue& value : mapped) {
        // A switch that the map has no column for counts as unchecked.
        if (!map.Has(value.written) || !map.Get(value.written).ToBool())
            continue;
        const int column = ColumnOf(map, value);
        if (column < 0) {
            context.prompts.Tell("The column \"" + map.Trimmed(value.letters) + "\" for " + value.caption +
                                     " is not a spreadsheet column.\r\nUse letters such as A or AB.",
                                 "COLUMN NOT VALID");
            return false;
        }
        cells.push_back({&value, column});
    }
    // An empty list must not go further: with no cells to test, `RowForJob` would take any row as
    // free.
    if (cells.empty())
        context.prompts.Tell("No value is checked to be transferred.", "NOTHING DONE");
    return !cells.empty();
}

bool SameText(const Value& cell, const QString& text) {
    return cell.ToText().trimmed().compare(text, Qt::CaseInsensitive) == 0;
}

/// The row of the same job, so that a second transfer brings it up to date; else the first free row.
int RowForJob(TXLSmod& xls, const Row& map, const std::vector<MappedCell>& cells, const JobRowValues& values) {
    // The map counts rows from 1 and the sheet from 0: 5 gives 4, while 0, a negative number or a
    // missing column gives 0.
    const int top = std::max(1, map.Has(TopSearchRow) ? int(map[TopSearchRow]) : 1) - 1;
    const auto& rows = xls.CurrentSheet().Rows();
    // The rows are keyed by number in ascending order, so the last key is the lowest row in use.
    // With -1 for an empty sheet the loop below is skipped.
    const int last = rows.empty() ? -1 : rows.rbegin()->first;
    const auto jobCell = std::find_if(cells.begin(), cells.end(), [](const MappedCell& cell) {
        return cell.value->text == &JobRowValues::jobNumber;
    });
    int firstFree = -1;
    // The first free row is remembered, but the search goes on to the end, because the job's own
    // row may lie below a gap and takes precedence.
    for (int row = top; row <= last; ++row) {
        if (jobCell != cells.end() && !values.jobNumber.isEmpty() &&
            SameText(xls.GetCellText(row, jobCell->column), values.jobNumber))
            return row;
        // Only the mapped columns are tested, so a row with content in other columns still counts
        // as free.
        const bool free = std::all_of(cells.begin(), cells.end(), [&](const MappedCell& cell) {
            return xls.GetCellText(row, cell.column).ToText().trimmed().isEmpty();
        });
        if (free && firstFree < 0)
            firstFree = row;
    }
    // With no gap the row after the last one is used, but none above the top: top 4 and last 9
    // give 10, top 4 and an empty sheet give 4.
    return firstFree >= 0 ? firstFree : std::max(top, last + 1);
}

void WriteCells(TXLSmod& xls, int row, const std::vector<MappedCell>& cells, const JobRowValues& values) {
    for (const MappedCell& cell : cells) {
        if (cell.value->text) {
            xls.SetCellValue(row, cell.column, kXLSText, (values.*cell.value->text).trimmed());
        } else {
            xls.SetCellValue(row, cell.column, kXLSDateTime, DateTimeOf(values.today));
            xls.SetCellNumberFormat(row, cell.column, 8);
        }
        // The fill goes on the date and the text cells alike, so a row that is brought up to date
        // also takes the new colour.
        xls.SetCellFillColor(row, cell.column, values.fill);
    }
}

// `OpenWorkbook` may change `selected` to another sheet; the user then decides whether to go on
// with that one. A refusal returns false with the workbook already open, so the caller has to
// close it.
bool OpenSheet(const Context& context, const QString& workbook, const QString& worksheet) {
    QString selected = worksheet;
    if (!context.xls.OpenWorkbook(workbook, selected)) {
        context.prompts.Tell(
            "Unable to open file:\r\n  " + ShownPath(workbook) + "\r\nand worksheet:\r\n  " + worksheet, "Problem");
        return false;
    }
    return selected == worksheet || context.prompts.Confirm("Unable to open worksheet:\r\n  " + worksheet +
                                                                "\r\nDo you want to coninue using:\r\n  " + selected,
                                                            "Problem");
}

}  // namespace

// A read failure leaves `rows` empty and so ends in the same empty location as a file without
// rows. Without a match on the trimmed warehouse, the first row serves.
TransferLocation FindTransferLocation(const TModDB& db, const QString& warehouse) {
    Rows rows;
    try {
        rows = ConnectLocations(db, LocationTarget::XLS);
    } catch (const DatabaseError&) {
        // Locations that cannot be read are as good as none.
    }
    for (const Row& row : rows) {
        if (row.Trimmed("Warehouse") == warehouse.trimmed())
            return LocationOf(row);
    }
    return rows.empty() ? TransferLocation{} : LocationOf(rows.front());
}

// Does nothing when the locations file is not open or the location is the empty one that
// `FindTransferLocation` can return. Existing rows are updated and none is added.
void StoreTransferLocation(const TModDB& db, const TransferLocation& location) {
    Connection* file = db.Files().locations.get();
    if (!file || location.warehouse.isEmpty())
        return;
    file->Execute("UPDATE Branches SET XLS=?, XLSworksheet=? WHERE Warehouse=?",
                  {location.workbook, location.worksheet, location.warehouse});
}

QString WarehouseCaption(const TModDB& db, const QString& warehouse) {
    return warehouse + " (" + db.Available().BranchName(warehouse) + ")";
}

std::unique_ptr<Connection> OpenColumnMapFile(const Context& context) {
    auto file = OpenOwnFile(context.prompts, context.folders.userDataFolder + "KorvelXLS.mdb");
    // The new row goes in only when the table is empty, so a map that the user has filled in stays
    // as it is.
    if (file->ReadTable(kTable).empty()) {
        Row row = file->NewRow(kTable);
        file->Insert(kTable, row);
    }
    return file;
}

// The try block spans the whole body, so an `Error` from preparing the copy, opening it or adding
// the row also gives null.
std::unique_ptr<Connection> OpenPipeProductsMap(const Context& context) try {
    const WorkingCopy copy(context, "LoadXLS");
    copy.RefreshTemplate();
    // A copy that exists is used as it is; the template is needed only when there is none.
    if (!FileExists(copy.path) && (!FileExists(copy.templatePath) || !copy.Provide("LoadXLS")))
        return nullptr;
    auto file = OpenOwnFile(context.prompts, copy.path);
    if (!file->HasTable(loadxls::FieldData::kTable))
        return nullptr;
    if (file->ReadTable(loadxls::FieldData::kTable).empty()) {
        Row row = file->NewRow(loadxls::FieldData::kTable);
        file->Insert(loadxls::FieldData::kTable, row);
    }
    return file;
} catch (const Error&) {
    return nullptr;
}

bool WriteJobRow(const Context& context, const QString& workbook, const QString& worksheet, const Row& map,
                 std::span<const MappedValue> mapped, const JobRowValues& values) {
    std::vector<MappedCell> cells;
    // The map is checked before the workbook is opened, so a wrong column leaves the file
    // untouched.
    if (!CellsOf(context, map, mapped, cells))
        return false;
    TXLSmod& xls = context.xls;
    if (!OpenSheet(context, workbook, worksheet)) {
        // Needed after a failed open too, since the user may have turned down the substitute sheet
        // while the workbook was open.
        xls.CloseWorkbooks();
        return false;
    }
    WriteCells(xls, RowForJob(xls, map, cells, values), cells, values);
    const bool saved = xls.SaveWorkbook();
    xls.CloseWorkbooks();
    if (!saved)
        context.prompts.Tell("The worksheet " + worksheet +
                                 " could not be saved.\r\nPossibly you have it open with another application.",
                             "NOTHING DONE");
    return saved;
}

}  // namespace korvel
