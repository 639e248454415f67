/*
 * Registers a handler for each request that the label code answers, so that other code can open
 * these windows or run these tasks through the window directory. The windows are built anew for
 * each request and live until their modal run ends.
 */
#include "labels/ui/label_windows.h"

#include "core/context.h"
#include "core/requests/hanger_printout.h"
#include "core/requests/job_schedule.h"
#include "core/requests/job_weights.h"
#include "core/requests/label_defaults.h"
#include "core/requests/transfer_preferences.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "labels/tally/job_weights.h"
#include "labels/ui/defaults_window.h"
#include "labels/ui/hanger_printout.h"
#include "labels/ui/label_window.h"
#include "labels/ui/schedule_run.h"
#include "platform/system/error.h"
#include "tessellib/message_boxes.h"

namespace korvel {

// The handlers keep references to db and its context, not copies, so both must outlive every
// request made through the directory.
void ProvideLabelWindows(const TModDB& db) {
    using Export = ExportPreferenceGroup<PreferenceGroup::LabelDefaults>;
    using Import = ImportPreferenceGroup<PreferenceGroup::LabelDefaults>;
    const Context& context = db.context;
    WindowDirectory& windows = context.windows;

    windows.Provide<OpenJobLabels>([&db](const OpenJobLabels& request) {
        TfrmLabel window(db, request);
        // Cleared before ShowModal, which returns only once the window is closed. TfrmLabel warns
        // of a missing printer itself when it is shown.
        db.context.flags.printerCheckPending = false;
        window.ShowModal();
    });
    windows.Provide<EditLabelDefaults>([&context](const EditLabelDefaults&) {
        TfrmLabelDefaults window(context);
        context.flags.printerCheckPending = false;
        window.ShowModal();
    });
    windows.Provide<RunJobSchedule>(std::bind_front(RunJobScheduleQuietly, std::cref(db)));
    windows.Provide<AddJobWeights>([&db](const AddJobWeights& request) {
        // A known failure is shown to the user and answered with false. Exceptions other than
        // Error pass through to the caller.
        try {
            ComputeJobWeights(db, request.job, {.singlePieces = true});
            return true;
        } catch (const Error& error) {
            ShowInfo(db.context.prompts, error.what(), "Problem");
            return false;
        }
    });
    windows.Provide<PrintHangers>([&db](const PrintHangers&) {
        TfrmHangerPrint window(db);
        db.context.flags.printerCheckPending = false;
        window.ShowModal();
    });
    windows.Provide<Export>([&context](const Export& request) { SaveToIni(LoadLabelDefaults(context), request.file); });
    windows.Provide<Import>([&context](const Import& request) { ImportLabelDefaults(context, request.file); });
}

}  // namespace korvel
