/*
 * Runs a job's schedule from start to finish without the labels window: it opens the job, saves
 * its scrap, gets the schedule figures and hands them to TransferJobSchedule. The figures come
 * from the printed tally when a report is asked for and from a plain count otherwise. A report
 * that does not come out ends the run before anything is transferred. Items found without a weight
 * are shown last, from the file that the transfer names.
 */
#include "labels/ui/schedule_run.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/text_editor.h"
#include "core/ui/report_output.h"
#include "data/mod_db.h"
#include "labels/label_job.h"
#include "labels/tally/job_schedule.h"
#include "labels/ui/tally_report.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// The scheduler's copy of the job's lines is matched to them by OldID.
void CopyLineIdsToOldIds(const Context& context, Connection& job) {
    try {
        job.Execute("UPDATE Line SET OldID=ID");
        return;
    } catch (const Error&) {
        // One by one, a line that cannot be written is the only one missed.
    }
    try {
        for (const Row& line : job.Query("SELECT ID FROM Line"))
            job.Execute("UPDATE Line SET OldID=? WHERE ID=?", {line.At(0), line.At(0)});
    } catch (const Error&) {
        ShowInfo(context.prompts,
                 "There was a problem trying to set some internal values.\r\nClose the job (or exit the program) and "
                 "try again",
                 "Permissions problem");
    }
}

/// The scrap of the optimised pipe, counted by a tally that prints nowhere; or none.
void PrepareScrap(const TModDB& db, LabelJob& job, bool scrapPass) {
    // Stays empty when the scrap pass is off or has no pipes, and is saved all the same, so
    // SaveTallyScrap is called on each run.
    std::vector<ScrapGroup> scrap;
    if (scrapPass) {
        if (const std::vector<TallyChoice> pipes = job.ScrapPassPipes(); !pipes.empty()) {
            db.context.progress.SetCaption("Job Sched Scrap data");
            TallyReport quiet(db, job.Request().job, {.settings = job.ScrapPassSettings(), .kinds = pipes});
            // The scrap groups are read only after composing, since it is composing the report
            // that counts them.
            ComposeReport(quiet.Definition());
            scrap = quiet.ScrapGroups();
        }
    }
    job.SaveTallyScrap(scrap);
}

/// The printed schedule, or nothing when it did not come out.
std::optional<ScheduleFigures> PrintSchedule(const TModDB& db, const LabelJob& job, bool toPdf) {
    const Context& context = db.context;
    context.progress.SetStatus("Processing Schedule Tally report");
    TallyReport tally(db, job.Request().job,
                      {.settings = job.TallySettingsOfRun(),
                       .kinds = {{TallyKind::Schedule, false}},
                       .toPdf = toPdf,
                       .footCompanyLength = 20});
    // The tally has to outlive the output: its figures are read from it once the definition has
    // been printed.
    ReportDefinition definition = tally.Definition();
    definition.title = context.program.appTitle + " ZazAdizi Report";
    definition.margins = tally.Margins(toPdf);
    const bool printed = toPdf ? OutputToPdf(context, definition, job.PdfPath("_ZazAdizi"))
                               : OutputToDefaultPrinter(context, definition);
    if (!printed)
        return std::nullopt;
    // A report that printed but has no schedule gives default figures, because nullopt already
    // tells the caller that nothing came out.
    return tally.Schedule().value_or(ScheduleFigures{});
}

}  // namespace

// The result has three outcomes: opened false with a failure text when the job cannot be opened,
// opened true alone when the report stops the run, and opened with completed when the transfer was
// reached and the run went to its end.
RunJobSchedule::Result RunJobScheduleQuietly(const TModDB& db, const RunJobSchedule& request) {
    const Context& context = db.context;
    const auto status = [&](const QString& text) {
        if (request.showProgress)
            request.showProgress(text);
    };
    // Optional so that the job can be constructed inside the try and still live for the rest of
    // the run.
    std::optional<LabelJob> job;
    try {
        job.emplace(db, OpenJobLabels{.job = request.job,
                                      .branchIndex = request.branchIndex,
                                      .workFolder = request.workFolder,
                                      .jobFolder = request.jobFolder,
                                      .jobFileName = request.jobFileName});
    } catch (const std::exception& error) {
        return {.opened = false, .failure = MessageOf(error)};
    }
    // Both are named locals so that they last until the function returns, by whichever path.
    const Scoped<QString> title(context.output.translationReference, QString("ZazAdizi Report"));
    const ProgressScope notice(context.progress, "Job Schedule");
    // A PDF that is open elsewhere stops the run before the job's scrap, labour and figures change.
    if (const QString pdf = job->PdfPath("_ZazAdizi");
        request.tallyReport && request.toPdf && !DeleteFileOrWarn(context.prompts, pdf, pdf, status))
        return {.opened = true};
    PrepareScrap(db, *job, request.scrapPass);
    CopyLineIdsToOldIds(context, request.job);

    ScheduleFigures figures;
    if (request.tallyReport) {
        const std::optional<ScheduleFigures> printed = PrintSchedule(db, *job, request.toPdf);
        if (!printed)
            return {.opened = true};
        figures = *printed;
    } else {
        figures = CountJobSchedule(db, request.job, request.branchIndex, job->TallySettingsOfRun().combining).figures;
    }

    // Posting needs both a role and a request to send. A send request without a role still lists
    // the missing weights below, but leaves post false and reports no database status.
    const bool post = context.roles.HasRole() && request.send;
    const ScheduleSent sent =
        TransferJobSchedule(db, request.job, figures,
                            {.folder = request.jobFolder,
                             .fileName = request.jobFileName,
                             .branch = request.branchIndex,
                             .listMissingWeights = request.send || request.singleRecordFile || request.spreadsheet,
                             .post = post});
    if (post)
        status(sent.sent ? "  Job Scheduling database successfully updated" : "  Job Scheduling database NOT updated");
    if (!sent.missingWeightFile.isEmpty())
        ShowMissingWeights(context, sent.missingWeightFile, status);
    return {.opened = true, .completed = true};
}

// Calls `status` without testing it, so it must hold a function. The run above passes its own
// lambda, which copes with a request that has no showProgress.
void ShowMissingWeights(const Context& context, const QString& file,
                        const std::function<void(const QString&)>& status) {
    status("Writing NO weight report");
    ShowInfo(context.prompts,
             "Some material did not have a weight in the table.\r\nFollowing is a report of those items.",
             "Report Ready");
    status("Showing NO weight report");
    ShowWrittenFile(context, file);
}

}  // namespace korvel
