/*
 * Builds the job log group and keeps its times, totals and captions in step with the job. Listing
 * and checking each have a Work: one pair of time editors that a check box switches between two
 * sets of columns. An accepted time goes through TimeAccepted, which notes the edit, recomputes
 * the hours in the job's row and shows them. Enter is to be called when the group opens and
 * ShowSent after a successful send.
 */
#include "mainwindow/ui/header/job_log_panel.h"

#include "core/context.h"
#include "core/run_flags.h"
#include "core/ui/branch_list.h"
#include "core/ui/moment_edit.h"
#include "data/catalogue/branches.h"
#include "mainwindow/header/header_job.h"
#include "mainwindow/header/header_sends.h"
#include "platform/ui/theme.h"
#include "tessellib/dates.h"

namespace korvel {

JobLogPanel::JobLogPanel(HeaderJob& job, Action send)
    : job_(job),
      editors_(&job.other),
      received_(new MomentEdit("dbdtimeRezUre_CreateDate", job.context.clock, job.other, JobOther::RezUre_Created)),
      lblRezUreNumber_(NewHeading("lblRezUreNumber")),
      btnSendRezUre_(NewButton("btnSendRezUre", "Send to RezUre Database", std::move(send))) {
    using namespace JobOther;
    // The time of receipt does not count towards the listing or checking hours, so it is noted
    // without the recomputation in TimeAccepted.
    received_->onAccepted = [this] { NoteJobLogEdit(job_); };
    MakeEditors(listing_, {"dbdtimeRezUre_StartTime", "dbdtimeRezUre_EndTime", "chkListTime2", "2nd set Listing times",
                           "lblListingTime"});
    MakeEditors(checking_, {"dbdtimeRezUre_CheckStartTime", "dbdtimeRezUre_CheckEndTime", "chkCheckTime2",
                            "2nd set Check times", "lblCheckTime"});

    auto* warehouse =
        editors_.Lookup("cboListingWhse", RezUre_ListingWarehouse, MakeBranchList(job.db.Branches().All()));
    OnValidated(warehouse, [this] { ListingWarehouseChanged(job_); });
    const auto formats = MakeLookupList({"Korvel", "Hydralist-HLF", "Mer-DAT", "Dorn-TYL", "Pricing-HPO", "VAD-Cad"});
    auto* format = Noted(Narrow(18, editors_.Lookup("cboFormat", RezUre_Format, formats, {.freeText = true})));

    box_ = Group("Job Log",
                 Stack({Tabular({{"Received", received_, "Listing Warehouse", warehouse, "Format", format},
                                 {"Listing Start", listing_.start, "Listing End", listing_.end, "Lister",
                                  Noted(editors_.Text("edtLister", RezUre_Lister)),
                                  Grow(Across({listing_.secondSet, listing_.total, Spring()}))},
                                 {"Check Start", checking_.start, "Check End", checking_.end, "Checker",
                                  Noted(editors_.Text("edtChecker", RezUre_Checker)),
                                  Across({checking_.secondSet, checking_.total, Spring()})},
                                 {"Area", Noted(editors_.Text("edtRezUreArea", RezUre_Area)), "Pages",
                                  Noted(editors_.Text("edtRezUrePages", RezUre_Pages, {.mask = "[0-9]{0,5}"}))}}),
                        ButtonRow({lblRezUreNumber_}, {btnSendRezUre_})}),
                 "grpRezUre");
    SetColors(*box_, {166, 202, 240});
    // The second set is offered at the start only where the first one already has an end time.
    for (Work* work : {&listing_, &checking_})
        work->secondSet->setVisible(!VarIsBlankDate(job.other.Get(work->first.end)));
    ShowRezUreTimes();
}

QLineEdit* JobLogPanel::Noted(QLineEdit* edit) {
    OnEdited(edit, [this] { NoteJobLogEdit(job_); });
    return edit;
}

// The callbacks hold the Work by reference. It is a member of the panel, so the panel must stay
// where it is for as long as the editors live.
void JobLogPanel::MakeEditors(Work& work, const WorkNames& names) {
    Prompts& prompts = job_.context.prompts;
    work.start = new MomentEdit(names.start, job_.context.clock, job_.other, work.first.start);
    work.end = new MomentEdit(names.end, job_.context.clock, job_.other, work.first.end);
    work.secondSet = NewCheckBox(names.secondSet, names.secondSetCaption,
                                 [this, &work] { ShowSet(work, work.secondSet->isChecked()); });
    work.total = NewLabel(names.total);

    // Shown is asked at the moment of the check, not when the callback is made, so a time is
    // judged against the set that is on display.
    work.start->refusal = [&](const Value& start) {
        return RefuseStart(prompts, job_.other.Current(), work.Shown(), start);
    };
    work.end->refusal = [&](const Value& end) { return RefuseEnd(prompts, job_.other.Current(), work.Shown(), end); };
    work.start->onAccepted = [this] { TimeAccepted(); };
    work.end->onAccepted = [this, &work] {
        TimeAccepted();
        const auto has = [this](ColumnName column) { return !VarIsBlankDate(job_.other.Get(column)); };
        // While the second set is shown, its box is the only way back to the first.
        work.secondSet->setVisible(work.secondSet->isChecked() || has(work.first.end) ||
                                   (has(work.second.start) && has(work.second.end)));
    };
}

// Moves the two editors to the columns of the chosen set. The box must be set first, because Shown
// reads it to pick the columns.
void JobLogPanel::ShowSet(Work& work, bool second) {
    work.secondSet->show();
    work.secondSet->setChecked(second);
    work.start->SetColumn(work.Shown().start);
    work.end->SetColumn(work.Shown().end);
}

// The hours must be computed before they are shown, as ShowRezUreTimes reads them back from the
// job's row.
void JobLogPanel::TimeAccepted() {
    NoteJobLogEdit(job_);
    ComputeRezUreTimes(job_.other);
    ShowRezUreTimes();
}

void JobLogPanel::ShowRezUreTimes() {
    for (Work* work : {&listing_, &checking_}) {
        const auto hours = static_cast<float>(job_.other.Get(work->hours).ToDouble());
        work->total->setText(work->hoursCaption + HoursToHHMM(hours));
        // A total of 0, as before any times are entered, hides the label.
        work->total->setVisible(hours > 0);
    }
}

// A RezUre number above 0 means the job has been sent before, so the button offers an update.
// Check mode puts the cursor on the check start; otherwise it goes to the listing start if that is
// still blank, and else stays where it was.
void JobLogPanel::Enter() {
    if (job_.RezUreNumber() > 0) {
        lblRezUreNumber_->setText("Existing RezUre Job # " + QString::number(job_.RezUreNumber()));
        btnSendRezUre_->setText("Update RezUre Database");
    }
    if (job_.context.flags.rezUreCheckMode)
        checking_.start->setFocus();
    else if (VarIsBlankDate(job_.other.Get(JobOther::RezUre_Start)))
        listing_.start->setFocus();
}

void JobLogPanel::ShowSent() {
    lblRezUreNumber_->setText("RezUre Job # " + QString::number(job_.RezUreNumber()));
}

// Finds the editor for an end time and first shows the set it belongs to. The second listing end
// ticks the listing box; the first check end unticks the checking box. A field that is neither
// listing end is taken as one of checking.
void JobLogPanel::FocusEnd(HeaderField field) {
    Work& work = field == listing_.first.endField || field == listing_.second.endField ? listing_ : checking_;
    ShowSet(work, field == work.second.endField);
    work.end->setFocus();
}

bool JobLogPanel::Commit() {
    // Stops at the first time that is refused; the editors after it in the list are not committed
    // in that call.
    return std::ranges::all_of(std::array{received_, listing_.start, listing_.end, checking_.start, checking_.end},
                               &MomentEdit::Commit);
}

}  // namespace korvel
