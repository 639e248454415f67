/*
 * Keeps the user's position while code visits other rows, and writes that position to the time
 * log. KeepRow looks after one dataset for a scope, whereas SaveViewState and RestoreViewState
 * work on the whole view and leave it alone while batchUpdate is set. The log functions go through
 * PlaceText, which reads the rows current at that moment, so the time of the call decides which
 * IDs are shown.
 */
#include "listing/job/place.h"

#include "core/context.h"
#include "core/time_logs.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "platform/system/clock.h"
#include "schema/job.h"

namespace korvel {
namespace {

const char* LevelName(GridLevel level) {
    switch (level) {
        case GridLevel::PipeGroup: return "lvPipeGroup";
        case GridLevel::Line: return "lvLine";
        default: return "lvOutlets";
    }
}

QString PlaceText(const JobSession& job) {
    return QString("  PGID: %1 LineID: %2 OutletID: %3 Level: %4")
        .arg(job.groups[PipeGroup::ID])
        .arg(job.lines[Line::ID])
        .arg(job.outlets[Outlets::ID])
        .arg(LevelName(job.View().FocusedLevel()));
}

}  // namespace

KeepRow::~KeepRow() {
    if (!rows_.IsEditing())
        rows_.GoTo(row_);
}

bool GoToId(DataSet& rows, int id) {
    // An ID of 0 stands for no row: it answers false and moves nothing.
    return id != 0 && (rows[Line::ID] == id || rows.Locate(Line::ID, id));
}

QString ElapsedMsecText(const JobSession& job, qint64 startTick) {
    return " in " + QString::number(job.context.clock.Ticks() - startTick) + " msec";
}

void LogPlace(const JobSession& job, const char* text, std::optional<qint64> startTick) {
    if (!job.context.timeLogs.AnyOn())
        return;
    const QString elapsed = startTick ? ElapsedMsecText(job, *startTick) : QString();
    WriteTimeLog(job.context, LogTime(job.context) + text + PlaceText(job) + elapsed);
}

void LogRestoredPlace(const JobSession& job, GridLevel savedLevel) {
    if (job.context.timeLogs.AnyOn())
        WriteTimeLog(job.context, LogTime(job.context) + "  RestoreViewState: " + PlaceText(job) +
                                      " fcurLevel: " + LevelName(savedLevel));
}

void SaveViewState(JobSession& job, const char* who) {
    if (!job.Marks().batchUpdate)
        job.View().SaveViewState();
    if (job.context.timeLogs.AnyOn())
        LogPlace(job, ("  " + QByteArray(who) + ", SaveViewState: ").constData());
}

void RestoreViewState(JobSession& job) {
    // Skipped under the same mark as the saving, so calls nested in a batch neither replace nor
    // bring back the place saved before it.
    if (!job.Marks().batchUpdate)
        job.View().RestoreViewState();
}

}  // namespace korvel
