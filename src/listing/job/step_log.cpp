/*
 * Writes a command's steps to the time log. End goes through Step, and Step through Note.
 * Milliseconds count from construction, so they are running totals: steps of 5 and 7 msec show 5
 * and 12.
 */
#include "listing/job/step_log.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "core/time_logs.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/system/clock.h"

namespace korvel {

StepLog::StepLog(const JobSession& job) : job_(job), start_(job.context.clock.Ticks()) {}

bool StepLog::IsOn() const {
    return job_.context.timeLogs.AnyOn();
}

void StepLog::Note(const QString& text) const {
    if (IsOn())
        WriteTimeLog(job_.context, LogTime(job_.context) + text);
}

void StepLog::Step(const QString& text) const {
    // Asked here as well as in Note, so that no text is put together while logging is off.
    if (IsOn())
        Note(text + ElapsedMsecText(job_, start_));
}

void StepLog::End(const QString& text) const {
    Step(text);
    WriteTimeLog(job_.context, {});
}

QString StepLog::WeldDelay() const {
    return QString("Weld Delay ") + (job_.context.listing.fastWeldEntryChkd ? "On" : "Off");
}

}  // namespace korvel
