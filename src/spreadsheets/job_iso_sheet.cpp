/*
 * Lays out a job's facts as a two-column sheet, labels in the first column and values in the
 * second, driven by a constant table of lines. An entry names the record set and the column that
 * its value comes from, and a lookup that gives a null value for a missing row or column keeps the
 * layout the same for every job. The workbook is held in the shared `context.xls`, so order
 * matters: name and create it, fill the cells, set widths, protect, save, then close.
 */
#include "spreadsheets/job_iso_sheet.h"

#include <array>

#include "core/context.h"
#include "core/xls_mod.h"
#include "platform/db/data_set.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"

namespace korvel {

namespace {

enum class From { Header, Other };

// An empty label marks a continuation of the line above, as for the second to fourth ship-to
// lines. A date line is written as a real date unless its value is null.
struct IsoLine {
    const char* label;
    From table;
    const char* column;
    bool date = false;
};

// The lines of the sheet, in the order a detailer reads them.
constexpr std::array kLines = {
    IsoLine{"Job Number", From::Header, "JobNumber"},
    IsoLine{"Project Name", From::Header, "Project Name"},
    IsoLine{"Company Name", From::Header, "CompanyName"},
    IsoLine{"Customer", From::Header, "CustomerName"},
    IsoLine{"Customer Phone", From::Header, "CustPhone"},
    IsoLine{"PO Number", From::Header, "PONumber"},
    IsoLine{"Bid Number", From::Header, "BidNumber"},
    IsoLine{"Lister", From::Header, "ListerNamePhone"},
    IsoLine{"Warehouse", From::Header, "Warehouse"},
    IsoLine{"Date Required", From::Header, "DateReqd", true},
    IsoLine{"Ship Via", From::Header, "ShipVia"},
    IsoLine{"Ship To", From::Header, "ShipTo1"},
    IsoLine{"", From::Header, "ShipTo2"},
    IsoLine{"", From::Header, "ShipTo3"},
    IsoLine{"", From::Header, "ShipTo4"},
    IsoLine{"City", From::Header, "ShipToCity"},
    IsoLine{"State", From::Header, "ShipToState"},
    IsoLine{"Zip", From::Header, "ShipToZip"},
    IsoLine{"Color", From::Header, "ColorText"},
    IsoLine{"Order #", From::Other, "OrderNum"},
    IsoLine{"Ship Date", From::Other, "ShipDate", true},
    IsoLine{"Contact Name", From::Other, "JobSiteContactName"},
    IsoLine{"Contact Phone #", From::Other, "JobSiteContactPhone"},
    IsoLine{"Bundle Tag Color", From::Other, "BundleTagColor"},
};

// Reads the set's current row without moving it. The emptiness test comes first so that
// `Current()` is not asked for a row that isn't there.
Value Field(const DataSet& rows, const char* column) {
    return rows.IsEmpty() || !rows.Current().Has(column) ? Value() : rows.Get(column);
}

}  // namespace

bool WriteJobIsoSheet(const Context& context, const QString& workbookName, const DataSet& header,
                      const DataSet& other) {
    TXLSmod& xls = context.xls;
    xls.SetWorkbookName(workbookName);
    if (!xls.NewWorkbook(xls.workbookFileName))
        return false;
    xls.RenameSheet("ISO Cover Sheet");
    xls.SetCellValue(0, 0, kXLSText, "ISO Cover Sheet");
    xls.SetCellBold(0, 0);
    // Row 1 stays blank under the title; the 24 lines then fill rows 2 to 25, counted from 0.
    int row = 2;
    for (const IsoLine& line : kLines) {
        const Value value = Field(line.table == From::Header ? header : other, line.column);
        xls.SetCellValue(row, 0, kXLSText, QString(line.label));
        if (*line.label)
            xls.SetCellBold(row, 0);
        // A null date takes the text branch, so no date format is put on a cell without a date.
        if (line.date && !value.IsNull()) {
            xls.SetCellValue(row, 1, kXLSDateTime, value);
            xls.SetCellNumberFormat(row, 1, 8);
        } else {
            xls.SetCellValue(row, 1, kXLSText, value.ToText());
        }
        xls.SetCellAlignment(row, 1, kXLSAlignLeft);
        ++row;
    }
    xls.ClearColumnWidths();
    xls.SetColumnWidth(0, 20);
    xls.SetColumnWidth(1, 45);
    xls.ApplyColumnWidths();
    xls.SetFullSheetProtection();
    const bool saved = xls.SaveWorkbook();
    // Closed whether or not the save succeeded, so the shared object is not left holding this
    // workbook; the result is kept for the message and the caller.
    xls.CloseWorkbooks();
    if (!saved)
        context.prompts.Tell("The ISO cover sheet could not be written to " + ShownPath(workbookName) + ".", "PROBLEM");
    return saved;
}

}  // namespace korvel
