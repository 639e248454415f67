/*
 * Turns the phantom or the hand-tight flag on or off for one line or a selection, as one bulk
 * command. The two public setters settle which lines are meant and which value they get, and
 * StoreMark then writes the lines and logs the steps. Phantom goes on whatever line is asked for,
 * while hand tight only stays on lines that IsScrewedOn accepts. Toggling a single line skips both
 * the question and the clearing of the selection.
 */
#include "listing/bulk/line_marks.h"

#include "core/context.h"
#include "core/sizes.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/step_log.h"
#include "listing/structure/bulk_frame.h"
#include "platform/system/prompts.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

const Column<bool>& ColumnOfMark(FittingMark mark) {
    return mark == FittingMark::HandTight ? Line::HandTight : Line::PhantomAbbr;
}

const char* NameOf(FittingMark mark) {
    return mark == FittingMark::HandTight ? "Hand Tight Abbr" : "Phantom Abbr";
}

/// A threaded pipe, or whatever is made on to another item. One line asked for on its own is judged by the length
/// as typed, so that a close nipple counts as pipe.
bool IsScrewedOn(const JobSession& job, const Row& line, bool asTyped) {
    const double length = asTyped
                              ? CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), job.context.fractionMode)
                              : line[Line::Inches];
    // Being made on to another item is enough by itself. Otherwise the line needs a length and an
    // EndOp that begins with T, so "TG" passes and "GT" does not. A line with the no-fitting
    // abbreviation fails in either case.
    return line.Trimmed(Line::Abbr) != job.db.Material().noFittingAbbr &&
           (line[Line::AddFitToID] > 0 || (length > 0 && line[Line::EndOp].startsWith('T')));
}

// Label "A1" with abbreviation "90" gives "A1, 90: " and then the sizes. Without a label the text
// starts with a blank, which separates it from the words before it in the question.
QString Describe(const Row& line) {
    const QString label = line.Trimmed(Line::Label);
    return label + (label.isEmpty() ? " " : ", ") + line.Trimmed(Line::Abbr) + ": " +
           PipeDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4));
}

void StoreMark(JobSession& job, FittingMark mark, bool on, const std::vector<int>& lineIds, bool asTyped = false) {
    const StepLog log(job);
    const QString name = NameOf(mark);
    log.Note("  " + name + (on ? " On" : " Off"));
    RunBulkCommand(job, name, NameOf(mark), [&] {
        // The flag is written on every line given. Turning hand tight on therefore clears it on a
        // line that is not screwed on, instead of leaving that line as it was.
        ForEachLineInScope(job, Scope::Selected(lineIds), [&] {
            job.lines.Set(ColumnOfMark(mark),
                          on && (mark != FittingMark::HandTight || IsScrewedOn(job, job.lines.Current(), asTyped)));
        });
        log.Step("    deletion(s) done");
    });
    // The steps as the shop's time logs have always named them.
    for (const char* step :
         {"    after PipeGroup EnableControls", "    after Line EnableControls", "    after RestoreViewState"})
        log.Step(step);
    log.End("  " + name);
}

}  // namespace

bool HasMark(const Row& line, FittingMark mark) {
    return line[ColumnOfMark(mark)];
}

void SetFittingMark(JobSession& job, FittingMark mark, bool on, const std::vector<int>& selectedIds) {
    // The current line must exist even when several others are selected.
    if (job.Marks().closing || job.lines[Line::ID] == 0)
        return;
    // A selection of one counts as none: the current line is then the one described and marked,
    // not the selected id.
    const bool several = selectedIds.size() > 1;
    const QString what = several ? QString::number(selectedIds.size()) + " items" : Describe(job.lines.Current());
    if (!job.context.prompts.Confirm(QString(on ? "" : "Un") + "Set as " + NameOf(mark) + " on " + what,
                                     "Confirmation"))
        return;
    // Lines marked this way are judged by their stored Inches, not by the length as typed.
    StoreMark(job, mark, on, several ? selectedIds : std::vector{job.lines[Line::ID]});
    job.View().ClearSelection();
}

void ToggleFittingMark(JobSession& job, FittingMark mark, const std::vector<int>& selectedIds) {
    // The current line decides for the whole selection. If it is marked, all the selected lines
    // lose the mark, including a mixed lot.
    const bool on = !HasMark(job.lines.Current(), mark);
    if (selectedIds.size() > 1)
        SetFittingMark(job, mark, on, selectedIds);
    else
        StoreMark(job, mark, on, {job.lines[Line::ID]}, true);
}

}  // namespace korvel
