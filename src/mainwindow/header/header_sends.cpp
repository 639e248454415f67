#include "mainwindow/header/header_sends.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/job_numbers.h"
#include "data/transfer/job_log.h"
#include "data/transfer/scheduler_transfer.h"
#include "data/transfer/send_quote.h"
#include "data/transfer/transfer_lengths.h"
#include "mainwindow/header/header_job.h"
#include "mainwindow/header/job_log_rules.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

JobToSend Parcel(HeaderJob& job) {
    job.Save();
    return {job.header, job.other, job.system, job.Folder(), job.FileName(), job.Warehouse()};
}

bool HasNumberToSend(const HeaderJob& job) {
    if (!job.context.job.nationalQuoteFlag || !job.header.Current().Trimmed(JobHeader::JobNumber).isEmpty())
        return CheckNationalQuoteNumber(job);
    ShowInfo(job.context.prompts, "Job Number can not be blank for a National Quote submission",
             "Enter National Quote number");
    return false;
}

/// A job's file name begins with its number and its hybrid prefix.
bool NameWillChange(const HeaderJob& job) {
    return job.RezUreNumber() == 0 || NationalQuoteChanged(job) || job.other[JobOther::Hybrid] != job.atOpen.hybrid ||
           job.other[JobOther::HybridType] != job.atOpen.hybridType;
}

bool IsCopyToPostAnew(const HeaderJob& job) {
    return !job.FileName().startsWith(JobNumberWithHybrid(job.header.Current(), job.other.Current()) + "-") &&
           job.context.prompts.Confirm(
               "This file appears to be copied from a job already posted to RezUre\r\n"
               "Do you want to add this as a new entry, renaming the file?",
               "Conflict option");
}

}  // namespace

RezUreSend SendToRezUre(HeaderJob& job) {
    Prompts& prompts = job.context.prompts;
    if (!CheckTransferLengths(prompts, job.header.Current()))
        return RezUreSend::NotSent;
    if (!HasNumberToSend(job))
        return RezUreSend::NeedsJobNumber;

    const int number = job.RezUreNumber();
    bool renames = NameWillChange(job);
    if (!renames && IsCopyToPostAnew(job)) {
        job.other.Set(JobOther::RezUre_JobNumber, 0);
        renames = true;
    }
    if (number == 0 || NationalQuoteChanged(job))
        TimedInfo(prompts,
                  QString("The job file will be renamed%1.\r\n(Job will be closed and re-opened afterwards)")
                      .arg(number == 0 ? " after assigning job number" : ""),
                  "FILE NAME CHANGE");

    const auto posting = TransferToRezUre(job.db, Parcel(job));
    if (!posting) {
        job.other.Set(JobOther::RezUre_JobNumber, number);
        job.Save();
        TimedInfo(prompts, "Update to RezUre database failed.", "Database not updated");
        return RezUreSend::NotSent;
    }
    job.rezUreChanged = false;
    job.atOpen.nationalQuote = job.context.job.nationalQuoteFlag;
    job.rezUreJobID = posting->jobId;
    job.newFileName = renames ? posting->newFileName : QString();
    TimedInfo(prompts,
              "The RezUre database has received this information." +
                  (renames ? "\r\nNew file name: \r\n  " + job.newFileName : QString()),
              "Data Sent");
    return RezUreSend::Sent;
}

void SendToJobSchedule(HeaderJob& job) {
    if (!CheckTransferLengths(job.context.prompts, job.header.Current()))
        return;
    const Finally hideNotice([&] { job.context.progress.Hide(); });
    const bool ticketed = !job.header.Current().Trimmed(JobHeader::Merrow).isEmpty();
    if (TransferToScheduler(job.db, Parcel(job),
                            ticketed ? SchedulerPriority::Ticketed : SchedulerPriority::Unticketed))
        TimedInfo(job.context.prompts, "The Job Scheduler program has received this information.", "Data Sent");
}

void SendToVelmost(HeaderJob& job) {
    SendQuote(job.db, Parcel(job));
}

void ListingWarehouseChanged(HeaderJob& job) {
    const Context& context = job.context;
    const QString& former = job.atOpen.warehouse;
    const QString chosen = job.other[JobOther::RezUre_ListingWarehouse];
    NoteJobLogEdit(job);
    if (job.system[System::SentToRezUre] && job.RezUreNumber() > 0 && context.outside.folderLocationsRezUre) {
        const QString removal = "Do you want to remove this job from RezUre for warehouse " + former;
        QString question = removal;
        if (RezUreNumberExists(job.db, chosen, job.RezUreNumber()))
            question = "and exists in the RezUre for Warehouse " + chosen + "\r\n" + removal + "\r\n" +
                       "and rename the file back to " + job.FileName().mid(QString::number(job.RezUreNumber()).size());
        job.LocateOutsideDatabases();
        if (!context.prompts.Confirm("This job has already been posted to RezUre.\r\n" + question + "?",
                                     "RezUre posting") ||
            !RemoveFromRezUre(Parcel(job)))
            job.other.Set(JobOther::RezUre_ListingWarehouse, former);
    }
    context.settings.WriteString("RezUre", "ListingWarehouse", job.other[JobOther::RezUre_ListingWarehouse]);
}

}  // namespace korvel
