// A job for as long as its outputs are being made: brought up to date first, and given its options at the end.
#pragma once

#include <functional>

#include "core/current_job.h"
#include "core/requests/job_reports.h"
#include "data/worktable/internal_values.h"
#include "platform/system/scoped.h"

namespace korvel {

struct Context;
struct InstalledPrinters;

class ReportedJob {
public:
    ReportedJob(const TModDB& db, const OpenJobReports& request);

    /// Makes the lines agree with their pipe groups and outlets.
    void CheckLinkValues();
    /// Loads what every output reads of header and branch, and works out the internal values if they are owed.
    void Prepare(const StatusBarText& statusBar);
    /// Nothing may be printed before this holds.
    bool IsPrepared() const { return prepared_; }
    QString StatusText() const;

    /// Runs an output in the chosen language. When it fails, the user is told why.
    void RunOutput(const QString& title, bool spanish, const std::function<void()>& output);
    void OpenLabels() const;

    const TModDB& Db() const { return db_; }
    Connection& Job() const { return request_.job; }
    const QString& ListedPath() const { return request_.jobPath; }
    /// The branch of the job's fabrication, which the export may move to another shop.
    int BranchIndex() const { return branchIndex_; }
    /// The listing that opened the hub.
    Address<ListingMessage> Owner() const { return request_.owner; }
    /// The file that is open for the job, which may be a local copy.
    const QString& WorkingPath() const { return request_.workingPath; }
    const QString& JobNumber() const { return request_.jobNumber; }
    /// Where the job is open, and its home, each with a last backslash.
    QString WorkFolder() const;
    QString JobFolder() const;
    QString JobFileName() const;
    /// Beside the job as listed: its name without the extension, and the suffix.
    QString PdfPath(const QString& suffix) const;
    /// A PDF that is held open cannot be replaced: the user is told, and nothing is made.
    bool PdfInUse(const QString& suffix) const;
    /// The report options, with the job's main size. They decide the job's internal values, which the next output
    /// therefore works out again.
    void OpenOptions();
    /// Where the scheduler, quote tracking and the job log keep the jobs of that warehouse.
    void LocateOtherPrograms(const QString& warehouse, DataSet& other) const;

    void Close();

private:
    QString Warehouse() const;
    void PublishJob() const;
    void FollowFabLocation();

    const TModDB& db_;
    const Context& context_;
    const OpenJobReports request_;
    int branchIndex_;
    bool needInternalValues_;
    bool prepared_ = false;
    JobBadFlags badFlags_;
};

/// Writes "  frmReport" and `step` into the time log, as the hub writes its own steps.
void TraceHubStep(const ReportedJob& job, const QString& step);

/// A window that prints is about to be made: the main window warns of the default printer if it never comes up.
void ArmHubPrinterCheck(const ReportedJob& job);
/// It has come up.
void HubWindowCameUp(const ReportedJob& job);

/// Shows a window of the hub modally, each step of it written into the time log: "  frmReport.btnExportClick",
/// "  frmReport frmFabExport.Create", and so on up to "  frmReport.btnExportClick completed".
template <typename Window>
void ShowTracedFromHub(const ReportedJob& job, const QString& click, const QString& form) {
    TraceHubStep(job, "." + click);
    TraceHubStep(job, " " + form + ".Create");
    ArmHubPrinterCheck(job);
    Window window(job);
    HubWindowCameUp(job);
    TraceHubStep(job, " " + form + ".SetJobFileName");
    TraceHubStep(job, " " + form + ".ShowModal");
    window.ShowModal();
    TraceHubStep(job, " " + form + ".ShowModal completed");
    TraceHubStep(job, "." + click + " completed");
}

/// The default printer takes reports, which do not fit on a roll of labels.
void WarnOfLabelPrinterAsDefault(const Context& context, const InstalledPrinters& printers);

}  // namespace korvel
