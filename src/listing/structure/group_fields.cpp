/*
 * Writes a pipe group's pipe, finish or colour to its lines, and keeps the shop's and the
 * customer's pipe codes matched when either is picked. Both pick functions go through ChangePipe,
 * which edits the group and then calls ChgLineFields; that runs PassToLines as a command and turns
 * an Error into a message. The value travels through the group's row, so that row has to be
 * current and hold the new value before the lines are touched.
 */
#include "listing/structure/group_fields.h"

#include "core/context.h"
#include "core/roles.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/group_check.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/failures.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

struct FieldColumns {
    ColumnName ofGroup;
    ColumnName ofLine;
};

FieldColumns ColumnsOf(GroupField field) {
    switch (field) {
        case GroupField::PipeCode: return {PipeGroup::PipeCode, Line::PipeCode};
        case GroupField::Finish: return {PipeGroup::Finish, Line::PipeFinish};
        default: return {PipeGroup::Color, Line::ColorCode};
    }
}

// Pending edits are posted first, so that the value is read from the group as stored.
void PassToLines(JobSession& job, GroupField field) {
    PostPendingEdits(job);
    const auto [ofGroup, ofLine] = ColumnsOf(field);
    const QString value = job.groups.Current().Trimmed(ofGroup);
    const std::vector<RowId> lines = job.LinesOf(job.groups[PipeGroup::ID]);
    // The exchange stands first in the condition, so the opening value is used up even when the
    // group has no lines. With "A" as opening value and "A" in the group nothing is written; a
    // second call compares "A" with an empty text and does write.
    if (std::exchange(job.Entry().pickOpeningValue, {}) == value || lines.empty())
        return;

    Progress& progress = job.context.progress;
    const ProgressScope notice(progress, "Internal item changes");
    progress.SetStatus("Setting " + ofLine.Name() + " to: " + value);
    const Scoped batch(job.Marks().batchUpdate, true);
    const KeepRow place(job.lines);
    for (const RowId id : lines) {
        progress.SetStatus("Label: " + job.lines.RowById(id)->Trimmed(Line::Label), 2);
        // Nothing that is checked depends on the colour.
        if (field == GroupField::Color) {
            job.lines.Update(id, [&](Row& line) { line.Set(Line::ColorCode, value); });
        } else {
            // Pipe and finish go through the full posting of the current line, which moves the
            // cursor; hence the KeepRow above.
            job.lines.GoTo(id);
            job.lines.Set(ofLine, value);
            PostWholeLine(job);
        }
    }
    MarkJobEdited(job);
    progress.SetStatus({}, 2);
    progress.SetStatus("Completed");
}

void ChangePipe(JobSession& job, int pipeId, const std::function<void(Row& group)>& complete) {
    const KeepRow place(job.groups);
    job.Command([&] {
        if (!GoToId(job.groups, pipeId))
            return;
        Row& group = job.groups.Edit();
        complete(group);
        // Has to follow `complete`, which may just have replaced the pipe code.
        group.Set(PipeGroup::SpecialPipeCode, job.db.Pipes().IsSpecialPipeAbbr(group.Trimmed(PipeGroup::PipeCode)));
        // Also posts the group edit begun above, because PassToLines starts with PostPendingEdits.
        ChgLineFields(job, GroupField::PipeCode);
        job.Entry().rollUp.abbr = true;
        job.Entry().problemPipeIds.insert(pipeId);
    });
}

}  // namespace

void ChgLineFields(JobSession& job, GroupField field) {
    try {
        job.Command([&] { PassToLines(job, field); });
    } catch (const Error& error) {
        TellFailure(job, "The lines of the pipe group were not changed.", error);
    }
}

void SetPipeGroupDropDowns(JobSession& job, int pipeId) {
    ChangePipe(job, pipeId, [&](Row& group) {
        // In these modes the customer's code and description stay as they are, but the special
        // flag and the lines are still brought up to date by ChangePipe.
        if (job.context.roles.managerMode || job.context.roles.branchUserMode)
            return;
        const QString code = job.db.Customers().GetCustPipeCode(group.Trimmed(PipeGroup::PipeCode));
        group.Set(PipeGroup::PipeCode_Cust, code);
        group.Set(PipeGroup::Desc_Cust, job.db.Customers().CustPipeShowDesc(code));
    });
}

void SetPipeCodeFromCustomer(JobSession& job, int pipeId) {
    ChangePipe(job, pipeId, [&](Row& group) {
        const QString pipe = job.db.Customers().CustPipeCodeAbbr(group.Trimmed(PipeGroup::PipeCode_Cust));
        group.Set(PipeGroup::PipeCode, pipe);
        group.Set(PipeGroup::PipeCode0, pipe);
        group.Set(PipeGroup::PipeDesc, job.db.Abbrs().GetAbbrDescTrimmed(pipe));
    });
}

}  // namespace korvel
