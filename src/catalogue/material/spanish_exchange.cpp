/*
 * Writes the Spanish texts of two catalogue tables to an Excel workbook and reads them back. A
 * SpanishSpec holds what differs between the tables, so export and import follow one path for
 * both. Export writes key, English and Spanish columns; import checks the same headers, then
 * SpanishReader matches the rows by key, updates the Spanish column and collects lines for an
 * error report and a change report. The updates of one import are committed together, and the
 * reports are written and offered afterwards.
 */
#include "catalogue/material/spanish_exchange.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/text_editor.h"
#include "core/xls_mod.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The row limit of the .xls format. Rows are counted from 0 here, so the last one is 65535.
constexpr int kSheetRows = 65536;

/// What tells the two workbooks apart.
struct SpanishSpec {
    SpanishTable table;
    const char* fileName;   ///< After the product title.
    const char* keyHeader;  ///< A1.
    const char* sortBy;     ///< "Abbr" or "English Description".
    const char* sortedOrder;
    // Both queries use the same aliases, so export and import read either table by one set of
    // names. The text stops before WHERE and ORDER BY, because the callers append their own.
    const char* select;  ///< The key, the English and the Spanish, by `ID` last.
    const char* catalogueTable;
    // "Desc_Spanish" leads to the reports Desc_Spanish_Error.log and Desc_Spanish_Changes.txt.
    const char* spanishColumn;  ///< Also the reports' names.
    int limit;                  ///< The Spanish text is cut to it.
    double widths[3];
    const char* tableName;  ///< In the question that offers the error report.
};

// SpecOf picks the entries by position, so the descriptions have to stay first and the terms
// second.
const SpanishSpec kSpecs[] = {
    {SpanishTable::AbbrDescriptions,
     "MatlDescriptions_Spanish.xls",
     "Abbr",
     "Abbr",
     "Abbr",
     "SELECT Abbr AS KeyText, [Desc] AS EnglishText, Desc_Spanish AS SpanishText, ID FROM Abbr",
     "Abbr",
     "Desc_Spanish",
     50,
     {15, 50, 50},
     "Abbr"},
    {SpanishTable::Terms,
     "Terms_Spanish.xls",
     "ID",
     "English Description",
     "English",
     "SELECT ID AS KeyText, English AS EnglishText, Spanish AS SpanishText, ID FROM DictTrans",
     "DictTrans",
     "Spanish",
     100,
     {5, 40, 40},
     "Dictionary"},
};

const SpanishSpec& SpecOf(SpanishTable table) {
    return table == SpanishTable::AbbrDescriptions ? kSpecs[0] : kSpecs[1];
}

QString Quoted(const QString& text) {
    return "\"" + text + "\"";
}

// A numeric ID is written as plain digits, which the import turns back with toInt; a text key only
// loses its outer blanks.
QString KeyText(const Value& key) {
    return key.Type() == ValueType::Text ? key.ToText().trimmed() : QString::number(key.ToInt64());
}

/// The two reports of an import: their title and the lines found.
struct Report {
    QString path;
    QString title;
    QStringList lines;

    // Writes the title and an empty line even when there are no findings; a completed import
    // deletes such a file afterwards.
    void Write() const { WriteLines(path, QStringList{title, ""} + lines); }
};

/// One sheet row against the catalogue; the lines it gives go into the reports.
class SpanishReader {
public:
    // Keeps references only, so the spec and both reports have to outlive the reader.
    SpanishReader(const TModDB& db, const SpanishSpec& spec, Report& errors, Report& changes)
        : file_(*db.Files().matl), spec_(spec), errors_(errors), changes_(changes) {}

    // Several tests can end the row early: no Spanish text, no matching row, other English for a
    // term, nothing new. What passes them is cut to the limit, reported and stored. `spanish` is
    // taken by value because it may be shortened.
    void Read(int sheetRow, const QString& key, const QString& english, QString spanish) {
        // An empty cell is passed over without a report line, so an import cannot erase a stored
        // Spanish text.
        if (spanish.isEmpty())
            return;
        const bool terms = spec_.table == SpanishTable::Terms;
        // If an Abbr occurs more than once, ORDER BY ID puts the lowest ID first, and only that
        // row is compared and updated.
        const Rows found = terms ? file_.Query(QString(spec_.select) + " WHERE ID = ?", {key.toInt()})
                                 : file_.Query(QString(spec_.select) + " WHERE Abbr = ? ORDER BY ID", {key});
        const QString row = QString::number(sheetRow);
        if (found.empty()) {
            errors_.lines << (terms ? "Row:" + row + " not included for: " + english + ", " + spanish
                                    : "Row:" + row + "  " + key + ", " + english + ", " + spanish);
            return;
        }
        const Row& stored = found.front();
        const QString storedEnglish = stored.Trimmed("EnglishText");
        const QString storedSpanish = stored.Trimmed("SpanishText");
        // For a term, a different English text means that the ID may not stand for the same entry,
        // so the row is refused. For an Abbr the difference is only noted, and the Spanish text is
        // still taken over.
        if (english != storedEnglish) {
            if (terms) {
                errors_.lines << "Row:" + row + " not included for: " + english + ", " + spanish;
                return;
            }
            changes_.lines << "Description for Abbr " + Quoted(key) + " of " + Quoted(english) + " did not match " +
                                  kMaterialFileName + " of " + Quoted(storedEnglish);
        }
        // An unchanged text causes no update, though a line about differing English may already be
        // in the change report.
        if (spanish == storedSpanish)
            return;
        if (spanish.length() > spec_.limit) {
            const QString limit = QString::number(spec_.limit);
            changes_.lines << (terms ? "Spanish definition of " + Quoted(storedSpanish) + " is longer than " + limit +
                                           " characters: TRUNCATING"
                                     : "Spanish definition for Abbr " + Quoted(key) + "  of " + Quoted(storedSpanish) +
                                           " is longer than " + limit + " characters: TRUNCATING");
            // Cut before the lines below are made, so that they quote the new text as it is
            // stored.
            spanish = spanish.left(spec_.limit);
        }
        const QString named = terms ? Quoted(english) : "Abbr " + Quoted(key);
        if (storedSpanish.isEmpty())
            changes_.lines << "Add Spanish definition for " + named + " of " + Quoted(spanish);
        else
            changes_.lines << "Change Spanish definition for " + named + " to " + Quoted(spanish) + " from " +
                                  kMaterialFileName + " definition of " + Quoted(storedSpanish);
        // Only the table and column names, which come from kSpecs, go into the statement text; the
        // Spanish text and the ID are bound as parameters. The ID limits the update to the row
        // compared above.
        file_.Execute(QString("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(spec_.catalogueTable, spec_.spanishColumn),
                      {spanish, stored.Get("ID")});
    }

private:
    Connection& file_;
    const SpanishSpec& spec_;
    Report& errors_;
    Report& changes_;
};

// RowLimit means that the sheet ran out of rows before a key ended the data.
enum class SheetEnd { Data, RowLimit };

/// Rows from the second to the end of the data; false when the sheet is not one of ours.
bool ReadSheet(const TModDB& db, const SpanishSpec& spec, SpanishReader& reader, SheetEnd& end) {
    TXLSmod& xls = db.context.xls;
    const auto cell = [&xls](int row, int column) { return xls.GetCellText(row, column).ToText().trimmed(); };
    // Tested before the transaction starts, against the spelling that ExportSpanishToXls writes;
    // only outer blanks are ignored.
    if (cell(0, 0) != spec.keyHeader || cell(0, 1) != "English" || cell(0, 2) != "Spanish")
        return false;
    const bool terms = spec.table == SpanishTable::Terms;
    // Covers all rows of the sheet: Commit is reached only after the loop, so leaving by `return
    // false` or by an exception does not commit the updates made so far.
    Transaction transaction(*db.Files().matl);
    end = SheetEnd::Data;
    for (int row = 1;; ++row) {
        // Tested before the cells are read, as the format has no row with this index. A terms
        // sheet filled to the limit is refused, while a descriptions sheet is kept and the import
        // warns about it.
        if (row >= kSheetRows) {
            if (terms)
                return false;
            end = SheetEnd::RowLimit;
            break;
        }
        const QString key = cell(row, 0);
        // The first empty key ends the data, so rows below a gap are not read. For terms, a key of
        // 0 or one that is not a number ends it as well, since toInt gives 0 for both.
        if (terms ? key.toInt() == 0 : key.isEmpty())
            break;
        db.context.progress.SetStatus(key, 3);
        // The reports name rows from 1, as Excel shows them: index 1 becomes "Row:2".
        reader.Read(row + 1, key, cell(row, 1), cell(row, 2));
    }
    transaction.Commit();
    return true;
}

/// A report with findings is offered; one without is deleted.
void Offer(const Context& context, const Report& report, const QString& question, const QString& caption) {
    if (report.lines.isEmpty()) {
        DeleteFile(report.path);
        return;
    }
    if (context.prompts.Show({question + "\r\n\r\nDo you want to see the report?", caption, Buttons::YesNo,
                              BoxIcon::Question}) == Answer::Yes)
        ShowWrittenText(context, report.path);
}

}  // namespace

// The parts are joined without a separator, so the folder has to end in one.
QString SpanishWorkbookName(const TModDB& db, SpanishTable table) {
    return db.context.folders.userDataFolder + db.context.program.appTitle + SpecOf(table).fileName;
}

std::optional<QString> ChooseSpanishWorkbook(const TModDB& db, SpanishTable table) {
    const QString own = SpanishWorkbookName(db, table);
    // Starts at the workbook that an export writes, or at its folder while there is none.
    return db.context.prompts.ChooseFile({.caption = "Open",
                                          .path = FileExists(own) ? own : db.context.folders.userDataFolder,
                                          .filter = "Excel Files (*.xls);;All Files (*)"});
}

bool ExportSpanishToXls(const TModDB& db, SpanishTable table) {
    const Context& context = db.context;
    const SpanishSpec& spec = SpecOf(table);
    // Asked before anything is created, so Cancel leaves no file behind.
    const Answer order = context.prompts.Show(
        {QString("Sort by %1 order?\r\n\r\nYES: Sort by %1\r\nNO: Sort by oldest last\r\nCANCEL: Abort this option")
             .arg(spec.sortBy),
         "Sorting of output", Buttons::YesNoCancel, BoxIcon::Question});
    if (order == Answer::Cancel)
        return false;
    // Yes gives "ORDER BY Abbr, ID" or "ORDER BY English, ID", where ID settles equal texts; No
    // sorts by ID alone.
    const Rows rows = db.Files().matl->Query(QString(spec.select) + " ORDER BY " +
                                             (order == Answer::Yes ? QString(spec.sortedOrder) : "ID") + ", ID");
    const ProgressScope notice(context.progress, "Creating XLS file");
    const QString path = SpanishWorkbookName(db, table);
    context.progress.SetStatus(ShownPath(path), 1);
    TXLSmod& xls = context.xls;
    if (!xls.NewWorkbook(path))
        return false;
    // These have to match the cells that ReadSheet checks, or the import would refuse an exported
    // workbook.
    const QString headers[] = {spec.keyHeader, "English", "Spanish"};
    for (int column = 0; column < 3; ++column) {
        xls.SetCellValue(0, column, kXLSText, headers[column]);
        xls.SetCellBold(0, column);
    }
    // Stands in the fourth column, which the import does not read. A and B hold the key and the
    // English text that rows are matched by.
    xls.SetCellValue(0, 3, kXLSText, "Do not modify columns A or B");
    int sheetRow = 1;
    for (const Row& row : rows) {
        const QString key = KeyText(row.Get("KeyText"));
        context.progress.SetStatus(table == SpanishTable::Terms ? row.Trimmed("EnglishText") : key, 2);
        xls.SetCellValue(sheetRow, 0, kXLSText, key);
        xls.SetCellValue(sheetRow, 1, kXLSText, row.Trimmed("EnglishText"));
        xls.SetCellValue(sheetRow, 2, kXLSText, row.Trimmed("SpanishText"));
        ++sheetRow;
    }
    context.progress.SetStatus("Writing file", 2);
    xls.FreezeRows(1);
    for (int column = 0; column < 3; ++column)
        xls.SetColumnWidth(column, spec.widths[column]);
    xls.SetFullSheetProtection();
    // The save is tried only if the widths could be applied. The result is kept until the widths
    // are cleared and the workbook is closed, so that a failure cleans up just like a success.
    const bool written = xls.ApplyColumnWidths() && xls.SaveWorkbook();
    xls.ClearColumnWidths();
    xls.CloseWorkbooks();
    if (!written) {
        ShowInfo(context.prompts, "Problem writing: " + ShownPath(path), "Can not create file");
        return false;
    }
    context.progress.SetStatus("Done", 2);
    ShowInfo(context.prompts, "File created: \r\n" + ShownPath(path), "Success");
    return true;
}

SpanishImport ImportSpanishFromXls(const TModDB& db, SpanishTable table, const QString& path,
                                   const std::function<void()>& refresh) {
    const Context& context = db.context;
    const SpanishSpec& spec = SpecOf(table);
    const ProgressScope notice(context.progress, "Importing XLS file");
    const QString reports = context.folders.userDataFolder + spec.spanishColumn;
    Report errors{reports + "_Error.log", "Invalid Rows that were skipped, found in file: " + path, {}};
    Report changes{reports + "_Changes.txt", "Changes that were made from file: " + path, {}};
    // Old reports go first, so that a workbook that cannot be opened does not leave the findings
    // of an earlier import behind.
    DeleteFile(errors.path);
    DeleteFile(changes.path);
    TXLSmod& xls = context.xls;
    QString sheet;
    if (!xls.OpenWorkbook(path, sheet)) {
        ShowInfo(context.prompts, "Problem reading: " + ShownPath(path), "Can not open file");
        return {};
    }
    context.progress.SetStatus(ShownPath(path), 1);
    context.progress.SetStatus("Reading file", 2);
    SpanishReader reader(db, spec, errors, changes);
    SheetEnd end = SheetEnd::Data;
    bool read = false;
    // The workbook object belongs to the context and outlives this call, so it is closed before an
    // exception travels on. No reports are written in that case.
    try {
        read = ReadSheet(db, spec, reader, end);
    } catch (...) {
        xls.CloseWorkbooks();
        throw;
    }
    xls.CloseWorkbooks();
    // A refused sheet stores nothing, so its reports keep only their titles: no line may claim a change.
    if (!read) {
        errors.lines.clear();
        changes.lines.clear();
    }
    // Both files have to be on disk before Offer, which shows or deletes them by path.
    errors.Write();
    changes.Write();
    if (!read) {
        ShowInfo(context.prompts, "File " + ShownPath(path) + " does not appear to be of the correct format.",
                 "Invalid");
        return {};
    }
    if (end == SheetEnd::RowLimit)
        ShowInfo(context.prompts,
                 "There were 65536 records in this file.\r\nThis is the maximim limit of an Excel file.\r\nYou may "
                 "not have all the data you intended in this file.",
                 "MAXIMUM ROW LIMIT FOUND");
    context.progress.SetStatus("Done", 2);
    context.progress.SetStatus("Resetting internal data . .", 3);
    // `refresh` may be empty, and calling an empty std::function would throw.
    if (refresh)
        refresh();
    ReloadCatalogueTable(db, ColumnName(spec.catalogueTable));
    context.progress.SetStatus("", 3);
    ShowInfo(context.prompts, "Import finished of file: " + ShownPath(path), "Completed");
    Offer(context, errors, QString("Some data did not match the %1 table.").arg(spec.tableName),
          QString("%1 Data did not match").arg(spec.tableName));
    if (changes.lines.isEmpty()) {
        DeleteFile(changes.path);
        ShowInfo(context.prompts, "No data was changed.", "No changes found");
    } else {
        Offer(context, changes, "A report of changes is available.", "Changes Found");
    }
    // Counts report lines, not sheet rows: one Abbr row can add three change lines, for differing
    // English, a cut text and the new Spanish.
    return {true, static_cast<int>(errors.lines.size()), static_cast<int>(changes.lines.size())};
}

}  // namespace korvel
