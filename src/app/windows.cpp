/*
 * Fills the window directory of the database's context, so that code elsewhere can ask for a
 * window by opening a request type there instead of calling the window itself. Some request types
 * are bound to their handler directly; the rest are left to the Provide functions of the features,
 * which are handed the database or its context. The direct handlers run when a request arrives,
 * not while the directory is being filled. They hold references to the database object or its
 * context, so that object has to outlive the last request.
 */
#include "app/windows.h"

#include <QApplication>
#include <QClipboard>

#include "branches/ui/branch_windows.h"
#include "bundling/ui/bundling_window.h"
#include "cadimport/ui/dtj_edit_window.h"
#include "cadimport/ui/ext_import_window.h"
#include "cadimport/ui/htj_edit_window.h"
#include "cadimport/ui/kvdb_edit_window.h"
#include "cadimport/ui/stj_edit_window.h"
#include "catalogue/ui/branch_tables.h"
#include "catalogue/ui/burden_window.h"
#include "catalogue/ui/code_tables.h"
#include "catalogue/ui/customer_options_window.h"
#include "catalogue/ui/defaults_windows.h"
#include "catalogue/ui/mapped_items_window.h"
#include "catalogue/ui/mapping_windows.h"
#include "catalogue/ui/material_window.h"
#include "catalogue/ui/pipe_window.h"
#include "catalogue/ui/shop_grid.h"
#include "catalogue/ui/tech_spec_window.h"
#include "catalogue/ui/ten_key_window.h"
#include "core/context.h"
#include "core/requests/clipboard.h"
#include "core/requests/header_pages.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "labels/ui/label_windows.h"
#include "listing/job/open/job_upkeep.h"
#include "listing/ui/aids/small_picks.h"
#include "listing/ui/window/show_listing.h"
#include "mainwindow/ui/bitrip/projects_window.h"
#include "mainwindow/ui/header/header_report.h"
#include "mainwindow/ui/header/header_window.h"
#include "mainwindow/ui/jobfiles/job_windows.h"
#include "mainwindow/ui/mail/email_window.h"
#include "pricebook/ui/price_view.h"
#include "reports/ui/cover_sheet_window.h"
#include "reports/ui/fab_export_window.h"
#include "reports/ui/fab_report.h"
#include "reports/ui/fab_report_window.h"
#include "reports/ui/item_reports.h"
#include "reports/ui/job_schedule_window.h"
#include "reports/ui/labor_view.h"
#include "reports/ui/material_print_window.h"
#include "reports/ui/options_window.h"
#include "reports/ui/report_window.h"
#include "spreadsheets/ui/erp_windows.h"
#include "spreadsheets/ui/input_window.h"
#include "spreadsheets/ui/job_iso_window.h"
#include "spreadsheets/ui/pipe_products_window.h"
#include "spreadsheets/ui/transfer_window.h"

namespace korvel {

// A request opened before its line here has run finds no handler from this function, so the call
// belongs ahead of anything that opens windows.
void ProvideWindows(TModDB& db) {
    // This has to be a reference. The std::cref(context) calls below store its address, and the
    // address of a local copy would dangle as soon as this function returns.
    const Context& context = db.context;
    // std::bind_front keeps its bound arguments by value, and std::cref makes that value a
    // reference, so the context is not copied. The request fills the remaining parameter: opening
    // a SelectFile ends in ShowImportWindow(context, request).
    context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
    ProvideJobFileWindows(db);
    ProvideBundling(db);
    ProvideJobUpkeep(db);
    ProvideSmallPicks(db);
    ProvideCadImport(db);
    ProvideHtjEditor(db);
    ProvideDtjEditor(db);
    ProvideStjEditor(db);
    ProvideKvdbEditor(db);
    ProvidePriceView(db);
    ProvideMailWindows(context);
    ProvideProjectsWindow(context);
    // The clipboard is looked up inside the handler, so registering it does not touch the
    // application object. That object must exist by the time a text is copied.
    context.windows.Provide<CopyToClipboard>(
        [](const CopyToClipboard& request) { QApplication::clipboard()->setText(request.text); });
    // Bound with std::ref, unlike its neighbours: ShowListing receives the database as non-const,
    // which is also why this function cannot take a const TModDB.
    context.windows.Provide<OpenListing>(std::bind_front(ShowListing, std::ref(db)));
    context.windows.Provide<EditHeader>(std::bind_front(ShowHeaderWindow, std::cref(db)));
    ProvideBranchWindows(db);
    ProvideCatalogueWindows(db);
    ProvideReferenceTables(db);
    ProvideBranchTables(db);
    ProvideShopTables(db);
    ProvideDefaultsWindows(db);
    ProvideCustomerOptions(db);
    ProvideBurdenWindow(db);
    ProvideMappingWindows(db);
    ProvideMappedItems(db);
    ProvideTechSpecWindow(db);
    ProvidePipeSelection(db);
    ProvideTenKeyCodes(db);
    context.windows.Provide<OpenJobReports>(std::bind_front(ShowReportWindow, std::cref(db)));
    ProvideLabelWindows(db);
    ProvideReportOptions(db);
    ProvideMaterialPrint(db);
    context.windows.Provide<JobIsoSheetRequest>(std::bind_front(ShowJobIsoWindow, std::cref(context)));
    context.windows.Provide<TransferToSpreadsheet>(std::bind_front(ShowTransferWindow, std::cref(db)));
    ProvideErpSpreadsheetWindows(db);
    context.windows.Provide<TransferPipeProducts>(std::bind_front(ShowPipeProductsWindow, std::cref(context)));
    context.windows.Provide<ViewInputSpreadsheet>(std::bind_front(ShowInputWindow, std::cref(context)));
    ProvideWeightPages(db);
    ProvideJobScheduleSettings(db);
    ProvideFabReportSettings(db);
    ProvideLaborView(db);
    ProvideCoverSheets(db);
    ProvideFabExportSettings(db);
    context.windows.Provide<PrintFabCutLists>(std::bind_front(PrintCutLists, std::cref(db)));
    context.windows.Provide<PrintHeaderPages>(std::bind_front(PrintHeaderPagesOf, std::cref(db)));
}

}  // namespace korvel
