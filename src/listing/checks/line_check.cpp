/*
 * Completes and checks a line just before it is posted. CheckLine first decides whether the checks
 * apply, then wraps the row in a CheckedLine, which gives the rules the row together with the
 * job's marks and roll-up. RunRules applies them in a fixed order, and NoteProblemGroup lists the
 * group if a roll-up mark is raised. The record of changed columns is cleared at the end, so the
 * next check starts afresh.
 */
#include "listing/checks/line_check.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/listing_options.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/group_check.h"
#include "listing/checks/outlet_run.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "platform/system/clock.h"
#include "tessellib/guid.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

void SetDefaults(CheckedLine& line) {
    if (line.Blank(Line::LineID))
        line.Set(Line::LineID, TGuidEx::GuidToText(TGuidEx::NewGuid()));
    // Only a missing quantity becomes 1. An entered 0 is kept.
    if (line.row.IsNull(Line::Qty))
        line.Set(Line::Qty, 1);
    for (const auto& column : {Line::EndOp, Line::Size4})
        line.Set(column, line[column].toUpper());
    for (const auto& column : {Line::SizeP, Line::MetSizeP})
        line.Set(column, line[column]);
    // With 0 in place of null, an unlinked line can be recognised by a plain comparison.
    for (const auto& link : {Line::AddFitFromID, Line::AddFitToID})
        if (line.row.IsNull(link))
            line.Set(link, 0);
}

void RunRules(CheckedLine& line) {
    // Extra items skip the catalogue and pipe rules and get one check of their own, but rods,
    // sizes and lengths are handled for them as well.
    const bool extraItem = line[Line::PipeCode] == kExtraItems;
    SetDefaults(line);
    NormalizeLineAbbr(line);
    if (!extraItem) {
        SetItemProperties(line);
        CheckAbbr(line);
    }
    SetRod(line);
    MatchSizeAndLength(line);
    if (extraItem) {
        CheckExtraItem(line);
    } else {
        CompletePipePiece(line);
        CheckMaterial(line);
        CheckPipePiece(line);
    }
    // Kept with its columns: a resynchronisation takes a length from it when the cut length is gone.
    line.Set(Line::InchesCC, line.Length(kCentreColumns));
    if (line.LengthChanged())
        SetZeroLenOK(line.job);
    // Outlets whose pipe changed length, or gave way to an item that has none, must show where they now stand.
    const bool lengthMoved = line[Line::Inches] != line.job.lines.Stored()[Line::Inches];
    // Compares with the stored row, so only a real change of length queues an outlet run. Batch
    // updates and resynchronisation do not queue one here.
    if (line[Line::Welds] && lengthMoved && !line.marks.batchUpdate && !line.marks.resynchRunning)
        CalcOutletRunLater(line.job, 0, line[Line::ID]);
}

void NoteProblemGroup(const CheckedLine& line, qint64 startTick) {
    if (!line.rollUp.Any())
        return;
    // The group is listed before the early return below, so skipping the view state, as
    // SetCombined does, never hides a problem.
    line.entry.problemPipeIds.insert(line[Line::PipeID]);
    if (line.marks.skipSaveViewState)
        return;
    if (!line.marks.batchUpdate)
        line.job.View().SaveViewState();
    LogPlace(line.job, "  adsLineBeforePost, SaveViewState: ", startTick);
}

}  // namespace

void CheckLine(JobSession& job, Row& row) {
    const JobMarks& marks = job.Marks();
    // The change record is dropped here too, so a SkipChecks mark lasts for one post and does not
    // reach the next.
    if (marks.suspendRecordChecks || marks.closing || job.lineChanges.Has(LineColumn::SkipChecks)) {
        job.lineChanges.Clear();
        return;
    }
    const qint64 startTick = job.context.clock.Ticks();
    LogPlace(job, "  adsLineBeforePost, Begin: ", startTick);
    MarkJobEdited(job);
    // Posted on behalf of an outlet: the changes wait for the line's next check.
    if (!job.Entry().setOutletFields && job.outlets.IsEditing())
        return;

    if (!marks.batchUpdate)
        job.View().ShowSaving(GridLevel::Line, true);
    job.context.job.jobGlvNip = marks.glvNip;
    CheckedLine line(job, row);
    RunRules(line);
    NoteProblemGroup(line, startTick);

    // Cleared only after the rules, which may still ask what changed.
    job.lineChanges.Clear();
    LogPlace(job, "  adsLineBeforePost, Complete: ");
    // The request to post this line is now met, so RunDeferredWork need not post it again.
    job.Entry().setLineFields = false;
    job.Entry().editedFieldName.clear();
}

bool IsZeroLenOK(const JobSession& job, const Row& line) {
    // Judges the length as the user sees it, centre-to-centre or cut. Below 0.1 counts as zero:
    // 0.0625 does, 0.125 does not. Metric lengths are whole numbers, so there it takes 0 or less.
    const LengthColumns& shown = job.Marks().lengthsCC ? kCentreColumns : kCutColumns;
    const double length = job.Marks().metric
                              ? VarToIntParsed(line.Get(shown.metric))
                              : CloseNippleLength(line.Get(shown.feet), line.Get(shown.inch), job.context.fractionMode);
    return job.context.listing.allowOutletsZeroLength && length < 0.1;
}

void SetZeroLenOK(JobSession& job) {
    // Looks at the current line of the job, so that line must be the one whose length changed.
    job.Entry().zeroLenOK = IsZeroLenOK(job, job.lines.Current());
}

}  // namespace korvel
