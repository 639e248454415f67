/*
 * Carries out the commands that concern a listing's job as a whole: opening the header and the
 * reports, resynchronising, requerying and showing diagnostics. Each command works on the Listing
 * it is given and keeps nothing of its own between calls; what must survive sits in the listing's
 * state, the job's marks or the program's run flags. Data is brought up to date first, then what
 * is derived from it, and ShowJobSettings comes last so that the grid and the controls show the
 * result. Follow-up work such as closing or finding a problem is posted as a message, and so
 * starts after the command that asked for it.
 */
#include "listing/ui/window/job_commands.h"

#include <QScreen>
#include <QTimer>

#include "core/context.h"
#include "core/current_customer.h"
#include "core/job_numbers.h"
#include "core/requests/edit_header.h"
#include "core/requests/job_reports.h"
#include "core/requests/printer_check.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "data/customer_defaults.h"
#include "data/cutting/link_checks.h"
#include "listing/bulk/find_problem.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/pending_runs.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/open/close_job.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/ui/window/entry_controls.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

// One reading of the window's position, shared by the time log and the on-screen diagnostics. The
// monitor number is the index in Qt's list of screens, so it starts at 0, while the count starts
// at 1.
struct Whereabouts {
    explicit Whereabouts(const QWidget& window)
        : form(window.pos()),
          monitor(window.screen()->geometry().topLeft()),
          desktop(window.screen()->virtualGeometry().topLeft()),
          monitorNum(QGuiApplication::screens().indexOf(window.screen())) {}

    QPoint form, monitor, desktop;
    int monitorNum;
    int monitorCount = QGuiApplication::screens().size();
};

// Fills in the top before the left, in the order of the texts: the point x=30, y=12 turns "Top=%1,
// Left=%2" into "Top=12, Left=30". A third marker stays in the text for the caller to fill with
// another arg.
QString TopAndLeft(const QString& text, QPoint point) {
    return text.arg(point.y()).arg(point.x());
}

void Log(const Listing& listing, const QString& text) {
    WriteTimeLog(listing.context, LogTime(listing.context) + text);
}

void LogWhereabouts(const Listing& listing) {
    const Whereabouts at(listing.window);
    Log(listing, TopAndLeft("  frmListing.top=%1, Left=%2", at.form));
    Log(listing, QString("  frmListing Monitor.MonitorNum=%1").arg(at.monitorNum));
    Log(listing, TopAndLeft("  frmListing Monitor.Top=%1, frmListing Monitor.Left=%2", at.monitor));
    Log(listing, QString("  frmListing Screen.MonitorCount=%1").arg(at.monitorCount));
    Log(listing, TopAndLeft("  frmListing Screen.DesktopTop=%1, frmListing Screen.DesktopLeft=%2", at.desktop));
}

void ShowInstructionsOfNewJob(Listing& listing) {
    // Neither call below is told which customer is meant, so the job's customer is made the
    // current one while this function runs.
    const Scoped customer(listing.context.customer.currentCustID, listing.opening.custID);
    const auto row = CurrentCustomerRow(listing.job.db);
    // Instructions that hold nothing but blanks count as none, and so does a customer without a
    // row.
    if (row && !row->Get("Instructions").ToText().trimmed().isEmpty())
        ShowCustomerInstructions(listing.job.db, true, listing.opening.workingPath);
}

void FinishWaitingOutlets(JobSession& job) {
    if (job.Entry().pendingOutletRuns.empty())
        return;
    // Lowered before the run, so that the processing no longer finds the checks marked as delayed.
    job.Entry().weldChecksDelayed = false;
    job.Command([&] { ProcessPendingIds(job); });
}

}  // namespace

void ShowHeader(Listing& listing) {
    Log(listing, "  frmListing.btnHeaderClick");
    // Nothing opens during a batch update, or while no window offers the header. The click is in
    // the time log by then either way.
    if (listing.job.Marks().batchUpdate || !listing.context.windows.Offers<EditHeader>())
        return;
    Log(listing, "  frmListing.btnHeaderClick Application.ProcessMessages");
    Log(listing, "  frmListing.btnHeaderClick Screen.Cursor");
    LogWhereabouts(listing);
    Log(listing, "  frmListing.btnHeaderClick grdLine.SetFocus");
    Log(listing, "  frmListing.btnHeaderClick TfrmHeader.Create");
    // OnRenamePending raises this and HeaderClosed reads it. Without the reset, a value left from
    // an earlier rename would close the listing after an ordinary visit to the header.
    listing.state.closeAfterHeader = false;

    Log(listing, "  frmListing frmHeader.ShowModal");
    // The header reads the customer and the job log as it opens; the notice steps aside once it is shown.
    EditHeader::Result result;
    {
        const ProgressScope loading(listing.context.progress, "Loading Header");
        ArmPrinterCheckBefore(listing.context.windows);
        result = listing.context.windows.Open(EditHeader{.jobPath = listing.opening.jobPath,
                                                         .workingPath = listing.opening.workingPath,
                                                         .custID = listing.opening.custID,
                                                         .rezUreNQ = listing.state.rezUreNQ,
                                                         .owner = listing.messages});
    }
    // The header gets this flag and hands it back, so it is carried from one opening to the next.
    listing.state.rezUreNQ = result.rezUreNQ;
    // The header may have changed both records. They are read again before the job number and the
    // branch are derived from them, or those would still show the old values.
    listing.job.header.Requery();
    listing.job.other.Requery();
    listing.job.Marks().jobNumberText = JobNumberWithHybrid(listing.job.header.Current(), listing.job.other.Current());

    Log(listing, "  frmListing SetBranchVariables");
    SetBranchVariables(listing.job);
    Log(listing, "  frmListing.btnHeaderClick completed");
    if (!result.newFileName.isEmpty()) {
        // The text is stored here and the message carries only the 1. With the file name "B" and
        // the id "7" the state holds "B", a line break and "7"; OnRenamePending finds its own text
        // empty, keeps this one and has the listing closed.
        listing.state.rezUreRename = result.newFileName + '\n' + result.rezUreJobID;
        listing.messages.Post(ListingMessage::RenamePending, {1});
    }
}

void MsgShowHeader(Listing& listing) {
    Log(listing, "  frmListing.MsgShowHeader");
    // Reading the flag also clears it, so opening the header again does not bring the instructions
    // back.
    if (std::exchange(listing.state.newJob, false))
        ShowInstructionsOfNewJob(listing);
    ShowHeader(listing);
}

void HeaderClosed(Listing& listing) {
    JobSession& job = listing.job;
    {
        // A listing that is about to close gets no notice. The inner block takes the notice away
        // before any message is posted.
        std::optional<ProgressScope> notice;
        if (!listing.state.closeAfterHeader)
            notice.emplace(listing.context.progress, "Displaying material");
        job.header.Requery();
        job.other.Requery();
    }
    if (listing.state.closeAfterHeader) {
        // Posted and not done on the spot, because the command that runs now still uses the
        // listing. The marks and messages below would be of no use to a listing that closes.
        listing.messages.Post(ListingMessage::Close);
        return;
    }
    // Makes the next ShowReports pass the data as changed, without looking at the line sizes.
    job.Marks().internalSetNeeded = true;
    // Set for a new CAD job when it was opened. It is used up here, so later visits to the header
    // do not send the user to the first problem.
    if (std::exchange(listing.state.headerPending, false))
        listing.messages.Post(ListingMessage::FindNextProblem, {static_cast<int>(ProblemKind::FirstAfterLoading)});
    listing.messages.Post(ListingMessage::Activate);
}

void ShowReports(Listing& listing) {
    RunFlags& flags = listing.context.flags;
    // The flag belongs to the program and not to one listing, so reports that are open for one job
    // also keep a second call out, whichever listing it comes from.
    if (flags.menuOrReportsOpen)
        return;
    JobSession& job = listing.job;
    // Tracking, header, branch and waiting outlets are settled before the reports open, since
    // these read the job as it stands then.
    CheckTrackedAndBundling(job);
    job.header.Requery();
    SetBranchVariables(job);
    FinishWaitingOutlets(job);
    listing.state.closeAfterHeader = false;
    {
        const Scoped reportsOpen(flags.menuOrReportsOpen, true);
        // The dialog talks back to the listing, so its messages are handled while it is open. With
        // the flag left raised, a RenamePending would be put aside until this command ended, and
        // the test of closeAfterHeader below would miss it.
        const Scoped listening(listing.state.messagesWait, false);
        JobMarks& marks = job.Marks();
        const bool upToDate = listing.context.windows.Open(
            OpenJobReports{.job = job.file,
                           .header = job.header,
                           .other = job.other,
                           .branchIndex = marks.branchIndex,
                           .jobPath = listing.opening.jobPath,
                           .workingPath = listing.opening.workingPath,
                           .jobNumber = marks.jobNumberText,
                           .dataChanged = marks.internalSetNeeded || CheckLineSizes(job.lines),
                           .owner = listing.messages});
        // The mark stays raised until the reports say that they are up to date, so work that was
        // broken off is asked for again next time.
        marks.internalSetNeeded = !upToDate;
    }
    // The job log gave the job another name while the reports were open: the listing closes, and renames it.
    if (listing.state.closeAfterHeader) {
        listing.messages.Post(ListingMessage::Close);
        return;
    }
    // Used up as it is read, so one change made by the reports leads to one requery.
    if (std::exchange(flags.reportDataChanged, false)) {
        const ProgressScope notice(listing.context.progress, "Resetting Data");
        RequeryListing(listing);
    }
}

void OpenLastPipeGroup(Listing& listing) {
    JobSession& job = listing.job;
    listing.grid.CollapseAll();
    // Without any group there is no record to go to; the folding above has been done all the same.
    if (job.groups.IsEmpty())
        return;
    job.groups.Last();
    listing.grid.FocusCurrent(GridLevel::PipeGroup);
    // A new job holds one blank line, and that is where the typing starts.
    const bool newJob = job.lines.RecordCount() == 1 && job.lines.Current().Trimmed(Line::SizeP).isEmpty();
    // A job with one line whose size is blank is entered at once. A job with 40 lines is entered
    // only if its last group has none; otherwise the focus stays on the group's own row.
    if (newJob || PipeGroupIsEmpty(job, job.groups[PipeGroup::ID]))
        listing.grid.MoveToPipeGroupLines();
}

void ResynchAtRequest(Listing& listing) {
    const WaitCursor waiting;
    // When this returns false, folds and focus stay as the user has them.
    if (!MsgResynch(listing.job))
        return;
    ShowJobSettings(listing);
    OpenLastPipeGroup(listing);
}

void SynchronizeData(Listing& listing) {
    // Unlike ResynchAtRequest, this leaves the focus and the folded groups alone.
    if (ReSynchAll(listing.job))
        ShowJobSettings(listing);
}

void RecalculateOutletRunningLengths(Listing& listing) {
    SaveViewState(listing.job, "mnuOptionsReCalculateOutletRunningLengthsClick");
    CalcOutletRun(listing.job, 0, listing.job.lines[Line::ID]);
}

void RequeryListing(Listing& listing) {
    const WaitCursor waiting;
    RequeryData(listing.job);
    ShowJobSettings(listing);
}

// Reads the settings from what the session holds now, so callers change or requery the job before
// they call it.
void ShowJobSettings(Listing& listing) {
    listing.grid.ApplyOptions();
    listing.controls.ShowItems();
    listing.controls.CheckNonStock();
}

void ShowWindowDiagnostics(const Context& context, ToolWindow& window, const QString& caption) {
    Progress& notice = context.progress;
    // A notice that is already up belongs to other work and is left alone. That also makes a
    // second press within the five seconds do nothing.
    if (notice.IsShown())
        return;
    // Measured before the window is presented, so that the numbers tell where it was when the user
    // could not find it.
    const Whereabouts at(window);
    window.Present();
    // Shared, so that the notice can live on in the timer's callback after this function has
    // returned.
    auto shown = std::make_shared<ProgressScope>(notice, caption);
    notice.SetStatus(TopAndLeft("Form.Top=%1, Left=%2", at.form));
    // TopAndLeft fills the first two markers and leaves %3, which the second arg replaces with the
    // monitor number.
    notice.SetStatus(TopAndLeft("Monitor.Top=%1, Left=%2, Monitor.MonitorNum=%3", at.monitor).arg(at.monitorNum), 2);
    notice.SetStatus(
        TopAndLeft("Screen.DesktopTop=%1, DesktopLeft=%2, Screen.MonitorCount=%3", at.desktop).arg(at.monitorCount), 3);

    // The same key saves the waiting outlets, so the user is not kept from typing meanwhile.
    // The notice also goes if the window does.
    constexpr int kShownMs = 5000;
    auto* timer = new QTimer(&window);
    // The timer would repeat, so the first timeout also disposes of it. The notice is dropped
    // explicitly, because deleteLater waits for the event loop.
    timer->callOnTimeout([timer, shown = std::move(shown)]() mutable {
        shown.reset();
        timer->deleteLater();
    });
    timer->start(kShownMs);
}

}  // namespace korvel
