/*
 * Registers the handlers that open the ERP workbook import, the two labour exports and the
 * alternate Brennic editor. The handlers hold the database module by reference, so it must outlive
 * them.
 */
#include "spreadsheets/ui/erp_windows.h"

#include "core/context.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "platform/ui/tool_window.h"
#include "spreadsheets/ui/alternate_brennic_window.h"
#include "spreadsheets/ui/erp_import_window.h"
#include "spreadsheets/ui/labor_export_windows.h"

namespace korvel {
namespace {

/// Each request makes the window afresh, once the one before has closed.
void ProvideAlternates(const TModDB& db) {
    // The shared_ptr keeps the lambda copyable, and its copies refer to the same one window.
    auto window = std::make_shared<std::unique_ptr<ToolWindow>>();
    db.context.windows.Provide<EditAlternateBrennic>([&db, window](const auto&) {
        // A visible window that refuses to finish is brought forward, and the request makes no new
        // one.
        if (*window && (*window)->isVisible() && !(*window)->Finish(Answer::Cancel)) {
            (*window)->Present();
            return;
        }
        Progress& progress = db.context.progress;
        const ProgressScope notice(progress, "Opening Brennic data");
        progress.SetStatus("Loading data . .");
        // Destroys the old window before its successor is built.
        window->reset();
        *window = NewAlternateBrennicWindow(db);
        if (*window)
            (*window)->Present();
    });
}

}  // namespace

void ProvideErpSpreadsheetWindows(const TModDB& db) {
    WindowDirectory& windows = db.context.windows;
    windows.Provide<ImportErpWorkbook>(std::bind_front(ShowErpImportWindow, std::cref(db)));
    windows.Provide<ExportBrennicLabor>([&db](const auto&) { ShowBrennicLaborExport(db); });
    windows.Provide<ExportLaborUnits>([&db](const auto&) { ShowLaborUnitExport(db); });
    ProvideAlternates(db);
}

}  // namespace korvel
