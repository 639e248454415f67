/*
 * Copies what the session knows about a job back into its file when the job is closed.
 * SaveJobOptions first posts the row being edited, in a command of its own, and then stores
 * options, counts, header and system values in one transaction, so that a failure there cannot
 * take the user's edit with it. CheckTrackedAndBundling runs as the last step of that transaction
 * and can also be called alone. Database errors are caught at each stage, and only a lost edit is
 * shown to the user.
 */
#include "listing/job/open/close_job.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/time_logs.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/options/job_options.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/synch/job_counts.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "platform/system/system_info.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

void SaveHeader(JobSession& job) {
    const Context& context = job.context;
    job.header.Set(JobHeader::Metric, job.Marks().metric);
    job.header.Set(JobHeader::FractionalLengths, context.fractionMode);
    job.header.Set(JobHeader::LimitMaterialChoices, job.Marks().limitMaterial);
    job.header.Post();
    job.other.Set(JobOther::CalcRunningCnt, static_cast<int>(job.Entry().pendingOutletRuns.size()));
    job.other.Set(JobOther::LastUseSpecialAltBrennic, job.Marks().specialAlternates);
    job.other.Post();
}

void SaveSystem(JobSession& job) {
    const Context& context = job.context;
    const QString& abbrAltFile = job.db.Files().abbrAltFileName;
    const bool usesAbbrAlt = context.preferences.allowAbbrAlt && !abbrAltFile.isEmpty();
    job.system.Requery();
    Row& system = job.system.Edit();
    system.Set(System::SortAlphaFirst, context.report.sortAlphaFirst);
    system.Set(System::CustSimplifiedPipeCodes, job.Marks().custSimplifiedPipeCodes);
    system.Set(System::LangType, context.preferences.langTypeListing);
    system.Set(System::LastUsedByComputerName, ComputerName());
    system.Set(System::LastUsedByUserName, WindowsUserName());
    // The import names are filled in while ImportUserName is blank; later closings by other users
    // change just the LastUsedBy columns.
    if (system.Trimmed(System::ImportUserName).isEmpty()) {
        system.Set(System::ImportComputerName, ComputerName());
        system.Set(System::ImportUserName, WindowsUserName());
    }
    system.Set(System::AbbrAltFile, usesAbbrAlt ? context.folders.abbrAltFolder + abbrAltFile : QString());
    system.Set(System::InternalSetNeeded, job.Marks().internalSetNeeded);
    job.system.Post();
}

void SaveLastEdit(JobSession& job) {
    try {
        job.Command([&] { PostPendingEdits(job); });
    } catch (const Error& error) {
        // The failed edit may sit in any of the three sets, so each is cancelled; otherwise it
        // would still be pending when the later steps of closing run.
        for (DataSet* rows : {&job.groups, &job.lines, &job.outlets})
            rows->Cancel();
        ShowInfo(job.context.prompts, "The last change to the job was not saved.\r\n\r\n" + MessageOf(error), "Error");
    }
}

}  // namespace

void SaveJobOptions(JobSession& job) {
    JobMarks& marks = job.Marks();
    if (!job.header.IsEmpty()) {
        // A window that is already closing still owes its last row a check.
        marks.closing = false;
        SaveLastEdit(job);
        try {
            Transaction transaction(job.file);
            SaveListingOptions(job.context, job.file, job.db.Files().abbrAlt != nullptr);
            // At the next opening LooksUnfinished compares the last group's ChildCount with its
            // lines, so a stale count would cost the job a resynchronisation.
            RecountPipeGroupChildren(job);
            SaveHeader(job);
            SaveSystem(job);
            CheckTrackedAndBundling(job);
            transaction.Commit();
        } catch (const Error&) {
            // None of this is the user's work, and the next opening makes up for what is missing.
        }
    }
    marks.closing = true;
    TimeLogs& logs = job.context.timeLogs;
    // Extensions are dropped before comparing, so a log "A12.txt" belongs to the job "A12.mdb" in
    // the same folder. When a different job closes, the log stays on.
    if (ChangeFileExt(logs.jobTimeLogPath, "") == ChangeFileExt(job.file.Path(), ""))
        logs.jobTimeLogOn = false;
}

// Both changes share one transaction, so the labels do not lose their tracking without the
// bundling check being asked for.
void CheckTrackedAndBundling(JobSession& job) {
    if (!job.Marks().checkTracking)
        return;
    try {
        Transaction transaction(job.file);
        job.file.Execute("UPDATE FabReport SET Tracked = False");
        job.system.Set(System::CkBundling, true);
        job.system.Post();
        transaction.Commit();
        job.Marks().checkTracking = false;
    } catch (const Error&) {
        // The mark stays, so closing the job tries again.
        job.system.Cancel();
    }
}

}  // namespace korvel
