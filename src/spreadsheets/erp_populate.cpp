/*
 * Looks up each Merrow number of an open sheet in the catalogue and writes the item's Brennic name
 * into the same row. PopulateBrennicColumn opens the workbook, FillRows edits it and counts, and
 * the count of filled cells decides whether it is saved at all. The workbook is closed on each
 * path before the closing message appears.
 */
#include "spreadsheets/erp_populate.h"

#include "core/context.h"
#include "core/xls_mod.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/catalogue.h"
#include "spreadsheets/erp_sheet.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// Counted from 0, so 0 is column A and 2 is column C.
constexpr int kMerrowColumn = 0;
constexpr int kBrennicColumn = 2;

// An unknown number and an item without a name both give empty text, which FillRows counts as not
// found.
QString BrennicOfMerrow(const TModDB& db, const QString& merrow) {
    const Row* item = db.Tables().Find(cat::Matl::kTable, cat::Matl::PartNo, merrow);
    return item ? item->Trimmed(cat::Matl::BrennicPartName) : QString();
}

// Does not save: the changes stay in the open workbook until the caller does. Rows with no Merrow
// number enter none of the counts, and a cell whose number is not found keeps its content.
void FillRows(const TModDB& db, PopulateCounts& counts, int firstRow) {
    TXLSmod& xls = db.context.xls;
    Progress& progress = db.context.progress;
    const int lastRow = ErpLastRow(db.context);
    for (int row = firstRow; row <= lastRow; ++row) {
        const QString merrow = ErpCellText(db.context, row, kMerrowColumn);
        if (merrow.isEmpty())
            continue;
        progress.SetStatus("Row: " + QString::number(row + 1) + "  Merrow: " + merrow);
        const QString brennic = BrennicOfMerrow(db, merrow);
        if (brennic.isEmpty()) {
            ++counts.notFound;
        } else if (xls.GetCellVariant(row, kBrennicColumn).ToText() == brennic) {
            // The cell is compared untrimmed, so a name with blanks around it is written again.
            ++counts.unchanged;
        } else {
            // Written as text, so that a name made of digits is not turned into a number.
            xls.SetCellValue(row, kBrennicColumn, kXLSText, brennic);
            ++counts.filled;
        }
    }
    WarnOfRowLimit(db.context, lastRow, xls.XLSrw().format);
}

void TellCounts(const Context& context, const PopulateCounts& counts) {
    // With nothing filled, the unchanged and not-found counts are not shown.
    if (counts.filled == 0) {
        ShowInfo(context.prompts, "There were no adjustments found in this file.", "NO CHANGES MADE");
        return;
    }
    ShowInfo(context.prompts,
             QString("There were %1 Brennic values populated, %2 already set and %3 Merrow values not found.")
                 .arg(counts.filled)
                 .arg(counts.unchanged)
                 .arg(counts.notFound),
             "COMPLETED");
}

}  // namespace

PopulateCounts PopulateBrennicColumn(const TModDB& db, const PopulateSource& source) {
    const Context& context = db.context;
    PopulateCounts counts;
    const ProgressScope notice(context.progress, "Populating");
    if (!OpenErpWorkbook(context, source.workbook, source.worksheet)) {
        context.xls.CloseWorkbooks();
        return counts;
    }
    FillRows(db, counts, std::max(0, source.startRow - 1));
    // The save is tried only when a cell was filled; with none filled the run is done without
    // touching the file.
    counts.done = counts.filled == 0 || context.xls.SaveWorkbook();
    context.xls.CloseWorkbooks();
    if (!counts.done) {
        ShowInfo(context.prompts, "The spreadsheet " + ShownPath(source.workbook) + " could not be saved.", "PROBLEM");
        return counts;
    }
    TellCounts(context, counts);
    return counts;
}

}  // namespace korvel
