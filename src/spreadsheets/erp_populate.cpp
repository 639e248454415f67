#include "spreadsheets/erp_populate.h"

#include "core/context.h"
#include "core/xls_mod.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kMerrowColumn = 0;
constexpr int kBrennicColumn = 2;
/// The last row that an .xls worksheet can hold, counted from 0.
constexpr int kLastSheetRow = 65535;

bool OpenSource(const Context& context, const PopulateSource& source) {
    TXLSmod& xls = context.xls;
    QString sheet = source.worksheet;
    if (!xls.OpenWorkbook(source.workbook, sheet)) {
        ShowInfo(context.prompts,
                 "Could not open XLS file.\r\nPlease make sure it is not opened and locked by another application.",
                 "PROBLEM");
        return false;
    }
    if (!source.worksheet.isEmpty() && CompareText(sheet, source.worksheet) != 0) {
        ShowInfo(context.prompts, "The Worksheet " + source.worksheet + " was not found in " + source.workbook + ".",
                 "PROBLEM");
        return false;
    }
    return true;
}

QString BrennicOfMerrow(const TModDB& db, const QString& merrow) {
    const Row* item = db.Tables().Find(cat::Matl::kTable, cat::Matl::PartNo, merrow);
    return item ? item->Trimmed(cat::Matl::BrennicPartName) : QString();
}

void FillRows(const TModDB& db, PopulateCounts& counts, int firstRow) {
    TXLSmod& xls = db.context.xls;
    Progress& progress = db.context.progress;
    const auto& rows = xls.CurrentSheet().Rows();
    const int lastRow = rows.empty() ? -1 : rows.rbegin()->first;
    for (int row = firstRow; row <= lastRow; ++row) {
        // A number typed into a cell reads back as one, so it is compared as the text it shows.
        const QString merrow = Trim(xls.GetCellVariant(row, kMerrowColumn).ToText());
        if (merrow.isEmpty())
            continue;
        progress.SetStatus("Row: " + QString::number(row + 1) + "  Merrow: " + merrow);
        const QString brennic = BrennicOfMerrow(db, merrow);
        if (brennic.isEmpty()) {
            ++counts.notFound;
        } else if (xls.GetCellVariant(row, kBrennicColumn).ToText() == brennic) {
            ++counts.unchanged;
        } else {
            xls.SetCellValue(row, kBrennicColumn, kXLSText, brennic);
            ++counts.filled;
        }
    }
    if (lastRow >= kLastSheetRow) {
        ShowInfo(db.context.prompts,
                 "There were 65536 records in this file.\r\nThis is the maximum limit of an Excel file.\r\n"
                 "You may not have all the data you intended in this file.",
                 "MAXIMUM ROW LIMIT FOUND");
    }
}

void TellCounts(const Context& context, const PopulateCounts& counts) {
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
    if (!OpenSource(context, source)) {
        context.xls.CloseWorkbooks();
        return counts;
    }
    FillRows(db, counts, std::max(0, source.startRow - 1));
    counts.done = counts.filled == 0 || context.xls.SaveWorkbook();
    context.xls.CloseWorkbooks();
    if (!counts.done) {
        ShowInfo(context.prompts, "The spreadsheet " + source.workbook + " could not be saved.", "PROBLEM");
        return counts;
    }
    TellCounts(context, counts);
    return counts;
}

}  // namespace korvel
