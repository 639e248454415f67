/*
 * Checks what is typed into a pipe group's cells and carries the edit on to the group.
 * ValidateCell may rewrite or refuse the text, and for finish, pipe code and colour it keeps the
 * group's present value in the entry state. CellEdited passes finish and colour to ChgLineFields,
 * runs a command for a pipe code, and raises a one-shot flag for the outlet size.
 */
#include "core/context.h"
#include "core/current_customer.h"
#include "core/one_shot_flags.h"
#include "core/roles.h"
#include "listing/checks/group_check.h"
#include "listing/entry/cell_edits.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/group_fields.h"
#include "schema/job.h"

namespace korvel {
namespace {

void ChangePipe(JobSession& job, bool byCustomerCode) {
    const int pipeId = job.groups[PipeGroup::ID];
    job.Entry().pipeCodeValidated = true;
    if (byCustomerCode && job.context.customer.custSimplePipeMode && !job.context.roles.HasRole())
        job.Marks().custSimplifiedPipeCodes = true;
    // The pipe's own fields are set first and its end op second, in one command and for the ID
    // read above.
    job.Command([&] {
        byCustomerCode ? SetPipeCodeFromCustomer(job, pipeId) : SetPipeGroupDropDowns(job, pipeId);
        SetPipeGroupEndOp(job, pipeId, byCustomerCode);
    });
}

}  // namespace

bool ValidateCell(JobSession& job, GroupColumn column, QString& text) {
    // Typed only in millimetres; in inches the sizes are picked from a list.
    if (column == GroupColumn::OutletSize && job.Marks().metric && !TakeWholeNumber(text))
        return Refuse(job);
    const auto remember = [&](ColumnName field) { job.Entry().pickOpeningValue = job.groups.Current().Trimmed(field); };
    switch (column) {
        case GroupColumn::Finish: remember(PipeGroup::Finish); break;
        case GroupColumn::PipeCode:
        // Both code columns remember PipeCode, whichever of the two is being edited.
        case GroupColumn::PipeCodeCust: remember(PipeGroup::PipeCode); break;
        case GroupColumn::Color: remember(PipeGroup::Color); break;
        default: break;
    }
    return true;
}

void CellEdited(JobSession& job, GroupColumn column) {
    // Raised before the switch, so columns without a case of their own raise it too.
    job.Entry().setPipeGroupFields = true;
    switch (column) {
        case GroupColumn::Finish: return ChgLineFields(job, GroupField::Finish);
        case GroupColumn::Color: return ChgLineFields(job, GroupField::Color);
        case GroupColumn::PipeCode: return ChangePipe(job, false);
        case GroupColumn::PipeCodeCust: return ChangePipe(job, true);
        case GroupColumn::OutletSize:
            (job.Marks().metric ? job.OneShots().metOutletSizeEdited : job.OneShots().outletSizeEdited) = true;
            return;
        default: return;
    }
}

}  // namespace korvel
