/*
 * Puts a new weld outlet on the current line and leaves the cursor on it. Pending edits are posted
 * as a command of their own, then the pipe's length is checked, and a second command reads the
 * outlets again, renumbers those behind the chosen place, appends the row and marks the pipe as
 * welded. The outlet that is followed gives the position, while the one under the cursor may give
 * the type, and these can be two different rows. What remains to be worked out afterwards is left
 * in the job's entry state. A refusal or a caught error ends in 0.
 */
#include "listing/structure/add_outlet.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "data/cutting/running_lengths.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/record_copy.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/outlet_lengths.h"
#include "listing/checks/outlet_run.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/failures.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/job/step_log.h"
#include "listing/structure/restructure.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"
#include "platform/system/sounds.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Only the length can refuse. With the option off, a pipe of 0.05 inches gives false and one of 12
// inches goes on to the second check, which warns but still lets the outlet through.
bool MayCarryOutlets(JobSession& job) {
    const Context& context = job.context;
    if (!context.listing.allowOutletsZeroLength && job.lines[Line::Inches] < 0.1) {
        context.sounds.Play("InValid.wav");
        ShowInfo(context.prompts, "Please enter Feet and/or Inches first", "ZERO LENGTH");
        return false;
    }
    // The message depends on the line having no outlets yet, so someone entering several in a row
    // sees it for the first one only.
    if (context.listing.optionsWarnTToutlets && job.lines.Current().Trimmed(Line::EndOp) == "TT" &&
        job.OutletsOf(job.lines[Line::ID]).empty()) {
        context.sounds.Play("Alert.wav");
        ShowInfo(context.prompts, "Warning: The pipe has an Endop value of TT.", "Pipe has Endop of TT");
    }
    return true;
}

/// `model` is the outlet to take after, if any.
void FillType(const JobSession& job, const Row& line, const Row* model, Row& outlet) {
    // The current group stands in when the line's own group is not found.
    const Row* found = job.FindGroup(line[Line::PipeID]);
    const Row& group = found ? *found : job.groups.Current();
    QString type = model ? model->Trimmed(Outlets::Outlet) : group.Trimmed(PipeGroup::OutletType);
    QString size = model ? model->Trimmed(Outlets::Size) : group.Trimmed(PipeGroup::OutletSize);
    // A model with a blank type or size falls straight back to the job's defaults. The group's
    // values are read only when there is no model at all. The metric size below is derived after
    // this fallback, so it agrees with the size stored.
    if (type.isEmpty())
        type = job.db.Defaults().listDefWeldOutlet;
    if (size.isEmpty())
        size = job.db.Defaults().listDefWeldOutletSize;
    outlet.Set(Outlets::Outlet, type);
    outlet.Set(Outlets::Outlet0, type);
    outlet.Set(Outlets::Size, size);
    outlet.Set(Outlets::MetSize, VarInchSizeToMetric(size, job.context.fractionMode));
    outlet.Set(Outlets::Orien, model ? model->Trimmed(Outlets::Orien) : "1");
}

/// The new outlet sits on the one it follows, or on the pipe's end, until the user gives it a distance.
void FillPosition(const Row& line, const Row* previous, FractionMode mode, Row& outlet) {
    outlet.Set(Outlets::LineID, line[Line::ID]);
    // This number is free only because MakeRoomAfterOutlet has already moved the later outlets up.
    // Following an outlet numbered 2 gives 3, and the first outlet of a line gets 1.
    outlet.Set(Outlets::SortOrder, previous ? qint64{(*previous)[Outlets::SortOrder]} + 1 : 1);
    outlet.Set(Outlets::Feet, 0);
    outlet.Set(Outlets::sInch, "0");
    outlet.Set(Outlets::MetLen, VarFeetInchesToMmText(0, "0", mode));
    outlet.Set(Outlets::Running, previous ? (*previous)[Outlets::Running] : "0-0");
    // Its millimetres are added up once it has a distance of its own.
    SetRunningCC(outlet, line, mode, false);
    const auto length = static_cast<float>(line[Line::Inches]);
    // With no distance of its own the outlet shares the spot of the one it follows, hence the
    // duplicate remark. A first outlet has nothing to coincide with, so its remark is worked out
    // from the pipe's length instead.
    const OutletRemarks remarks =
        previous ? OutletRemarks::Same(kDuplicateOrien)
                 : OutletRemarks::ToEnd(line, length, VarToIntParsed(line.Get(Line::MetLen)), mode);
    remarks.StoreIn(outlet);
}

// Prepares the outlet that will be followed and opens a gap in the numbering behind it. Its remark
// is kept if it contains one of the three problem texts and is otherwise reset. This has to run
// before the new row gets its SortOrder.
void MakeRoomAfterOutlet(JobSession& job, RowId previousId) {
    const Row& previous = *job.outlets.RowById(previousId);
    const QString remark = previous[Outlets::Comment];
    if (!remark.contains("Duplicate") && !remark.contains("Too Close") && !remark.contains("Longer"))
        job.outlets.Update(previousId, [](Row& outlet) { OutletRemarks().StoreIn(outlet); });
    ShiftOutletsAfter(job, previous[Outlets::LineID], previous[Outlets::SortOrder], 1);
}

/// The pipe is welded now, and its outlets are to be checked.
void MarkWelded(JobSession& job, const StepLog& log) {
    // Read before the update, which sets Welds either way. Afterwards the log could no longer tell
    // whether the pipe had been welded before.
    const bool welded = job.lines[Line::Welds];
    job.lines.Update(job.lines.CurrentId(), [](Row& pipe) {
        pipe.Set(Line::Welds, true);
        pipe.Set(Line::BadOutlets, true);
    });
    log.Note(welded ? "    change Line BadOutlets" : "    Set Welds=True");
}

// Works inside the caller's command and returns the new ID. Take outlets numbered 1, 2 and 3 with
// the cursor on 1: InsertAfter renumbers 2 and 3 to 3 and 4 and gives the new one 2, while another
// placement follows the last one and gives it 4.
int AppendOutlet(JobSession& job, Placement placement, const StepLog& log) {
    const Row& line = job.lines.Current();
    const int lineId = line[Line::ID];
    ReadOutletsAgain(job, lineId);
    const std::vector<RowId> outlets = job.OutletsOf(lineId);
    // The cursor of the outlets may stand on another line's outlet, which must serve neither as
    // the place to insert nor as the model.
    const Row* focused = job.outlets[Outlets::LineID] == lineId ? &job.outlets.Current() : nullptr;
    const Row* previous = nullptr;
    if (!outlets.empty()) {
        const bool inserting = focused && placement == Placement::InsertAfter;
        const RowId previousId = inserting ? job.outlets.CurrentId() : outlets.back();
        MakeRoomAfterOutlet(job, previousId);
        log.Note(inserting ? "    after Execute(sSQL)" : "    after Outlets.Prior (last else)");
        // Looked up only after room was made, so that the row is read as it stands after those
        // updates.
        previous = job.outlets.RowById(previousId);
    }
    log.Note("    before SelectCurrent");
    log.Note("    up to Append");
    Row& outlet = job.outlets.Append();
    // The model is the focused outlet even when the new one goes to the end, so type and position
    // can come from different outlets. Without the option, or without focus on this line, the type
    // comes from the group.
    FillType(job, line, job.context.listing.useCurrentOutlet ? focused : nullptr, outlet);
    FillPosition(line, previous, job.context.fractionMode, outlet);
    log.Note("    before post");
    PostWholeOutlet(job);
    log.Note("    after post");

    MarkWelded(job, log);
    job.Entry().rollUp.outlets = true;
    job.Entry().problemPipeIds.insert(line[Line::PipeID]);
    const int outletId = job.outlets[Outlets::ID];
    // Only an outlet that follows another has its run calculated later; a first one was settled by
    // FillPosition.
    if (previous)
        CalcOutletRunLater(job, outletId, lineId);
    return outletId;
}

}  // namespace

// Nothing is attempted while the job is closing or has no lines. The edits posted by the first
// command stay posted even if the outlet is then refused or fails, because the append is a
// separate command.
int AddOutlet(JobSession& job, Placement placement) {
    if (job.Marks().closing || job.lines.IsEmpty())
        return 0;
    const Scoped adding(job.Marks().structuralEdit, true);
    const StepLog log(job);
    int outletId = 0;
    try {
        // The length may still be waiting to be posted.
        job.Command([&] { PostPendingEdits(job); });
        // This has to follow the posting above: a length just typed would otherwise still count as
        // missing, and the outlet would be refused.
        if (!MayCarryOutlets(job))
            return 0;
        log.Note("  Add new outlet:    LineID: " + QString::number(job.lines[Line::ID]));
        SaveViewState(job, "  addOutlet");
        job.Command([&] { outletId = AppendOutlet(job, placement, log); });
    } catch (const Error& error) {
        job.context.sounds.Play("InValid.wav");
        TellFailure(job, "The weld outlet was not added.", error);
        return 0;
    }
    log.Note("    after requery");
    // The cursor is set again by ID, since the new outlet has to be current before the grid shows
    // it.
    GoToId(job.outlets, outletId);
    log.Note("    after Locates");
    ShowNewRow(job, GridLevel::Outlets);
    log.Note("    after EnableControls");
    log.Step("  Outlet added");
    job.Entry().weldChecksDelayed = job.context.listing.fastWeldEntryChkd;
    job.View().StartFastEntryTimer();
    job.Marks().internalSetNeeded = true;
    return outletId;
}

// Every column but the ID is copied and LineID is replaced by the given line. SortOrder comes over
// unchanged, so the caller answers for the numbering on the target line.
int CopyOutletRecord(JobSession& job, int lineId, const Row& source) {
    return CopyRecordExceptID(source, job.outlets, "LineID", lineId).OrThrow();
}

}  // namespace korvel
