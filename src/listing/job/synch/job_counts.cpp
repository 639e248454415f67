/*
 * Goes over the groups or outlets of a job to bring derived data into line, and builds the status
 * texts shown meanwhile. The passes go by position and not by the cursor; only the orphan check
 * moves it, to delete, and then puts it back. CheckPipeGroups runs as one command, whereas
 * CountPipeGroups opens a transaction of its own.
 */
#include "listing/job/synch/job_counts.h"

#include "core/context.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/structure/group_summary.h"
#include "platform/db/errors.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {

QString CountStatus(int count, int total) {
    return "  (" + QString::number(count) + " of " + QString::number(total) + ")";
}

QString LabelStatus(const Row& line) {
    return "Label: " + FixedWidthField(line[Line::Label], 14);
}

void CountPipeGroups(JobSession& job) {
    // Commit is reached only when all updates have succeeded, so a failure half-way does not leave
    // part of the counts in the file.
    Transaction transaction(job.file);
    for (int position = 0; position < job.groups.RecordCount(); ++position) {
        const Row& group = job.groups.RowAt(position);
        const auto count = static_cast<int>(job.lines.FindAll({Line::PipeID}, {group[PipeGroup::ID]}).size());
        if (group[PipeGroup::ChildCount] != count)
            job.groups.Update(job.groups.IdAt(position), [&](Row& row) { row.Set(PipeGroup::ChildCount, count); });
    }
    transaction.Commit();
}

void RecountPipeGroupChildren(JobSession& job) {
    try {
        CountPipeGroups(job);
    } catch (const DatabaseError&) {
    }
}

void CheckPipeGroups(JobSession& job) {
    Progress& progress = job.context.progress;
    progress.SetStatus("Checking PipeGroups . .");
    job.Command([&] {
        const int total = job.groups.RecordCount();
        for (int position = 0; position < total; ++position) {
            const Row& group = job.groups.RowAt(position);
            progress.SetStatus(
                group[PipeGroup::PipeCode] + "  " + group[PipeGroup::Color] + CountStatus(position + 1, total), 2);
            FirstLastSet(job, group[PipeGroup::ID]);
            CheckPipeGroupStatus(job, group[PipeGroup::ID]);
        }
    });
    progress.SetStatus("", 2);
}

void CheckOutletOrphans(JobSession& job) {
    const KeepRow place(job.outlets);
    const int total = job.outlets.RecordCount();
    // Backwards, because a deletion moves the later rows up and would make a forward walk skip the
    // next one. The status counts upwards all the same: of 20 outlets, position 19 shows 1 of 20.
    for (int position = total - 1; position >= 0; --position) {
        job.context.progress.SetStatus(QString("Checking Outlet orphans: %1 of %2").arg(total - position).arg(total),
                                       2);
        if (job.FindLine(job.outlets.RowAt(position)[Outlets::LineID]))
            continue;
        job.outlets.MoveTo(position);
        job.outlets.Delete();
    }
    job.context.progress.SetStatus("", 2);
}

}  // namespace korvel
