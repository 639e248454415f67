#include "mainwindow/header/job_log_rules.h"

#include <cmath>

#include "core/context.h"
#include "core/current_job.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "mainwindow/header/header_job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

QString RefuseIf(bool reversed, Prompts& prompts, const QString& reason) {
    if (!reversed)
        return {};
    TimedInfo(prompts, reason + ".", "Invalid");
    return reason;
}

}  // namespace

bool UsesJobLog(const Context& context) {
    return context.roles.rezUreAllowed || context.flags.rezUreCheckMode;
}

bool IsReversed(const Value& start, const Value& end) {
    const auto seconds = [](const Value& moment) { return std::llround(moment.ToDate().days * 86400); };
    return !VarIsBlankDate(start) && !VarIsBlankDate(end) && seconds(start) > seconds(end);
}

QString RefuseStart(Prompts& prompts, const Row& other, const TimeSpan& span, const Value& start) {
    return RefuseIf(IsReversed(start, other.Get(span.end)), prompts, span.lateStart);
}

QString RefuseEnd(Prompts& prompts, const Row& other, const TimeSpan& span, const Value& end) {
    return RefuseIf(IsReversed(other.Get(span.start), end), prompts, "End Time is before Start Time");
}

void ComputeRezUreTimes(DataSet& other) {
    const auto hours = [&](const TimeSpan& span) { return DateDiffHours(other.Get(span.end), other.Get(span.start)); };
    const double listing = hours(kTimeSpans[0]) + hours(kTimeSpans[1]);
    const double checking = hours(kTimeSpans[2]) + hours(kTimeSpans[3]);
    other.Set(JobOther::RezUre_ListTime, listing);
    other.Set(JobOther::RezUre_CheckTime, checking);
    other.Set(JobOther::RezUre_TotalTime, listing + checking);
}

bool IsNationalQuote(const Row& header, const Row& other) {
    const int logged = other[JobOther::RezUre_JobNumber];
    const QString number = header.Trimmed(JobHeader::JobNumber);
    const QString prefix = other.Trimmed(JobOther::RezUre_Prefix);
    if (logged > 0 && QString::number(logged) != DigitsDotsSlashes(number))
        return true;
    return !prefix.isEmpty() && prefix == number && QString::number(logged) != number;
}

bool NationalQuoteChanged(const HeaderJob& job) {
    return job.context.job.nationalQuoteFlag != job.atOpen.nationalQuote;
}

void SetNationalQuote(HeaderJob& job, bool on) {
    job.context.job.nationalQuoteFlag = on;
    if (job.RezUreNumber() > 0)
        job.header.Set(JobHeader::JobNumber,
                       on ? job.other[JobOther::RezUre_Prefix] : QString::number(job.RezUreNumber()));
}

bool CheckNationalQuoteNumber(const HeaderJob& job) {
    const QString logged = QString::number(job.RezUreNumber());
    if (!job.context.job.nationalQuoteFlag || job.header.Current().Trimmed(JobHeader::JobNumber) != logged ||
        !job.FileName().startsWith(logged + "-"))
        return true;
    ShowInfo(job.context.prompts, "Job Number can not match old Job Number for a National Quote submission",
             "Enter National Quote number");
    return false;
}

bool CheckBeforeDone(HeaderJob& job) {
    job.rezUreChanged = (job.rezUreChanged || NationalQuoteChanged(job)) && job.RezUreNumber() > 0;
    return !job.rezUreOffered || !job.rezUreChanged || CheckNationalQuoteNumber(job);
}

void NoteJobLogEdit(HeaderJob& job) {
    job.rezUreChanged = job.rezUreOffered && job.RezUreNumber() > 0;
}

}  // namespace korvel
