/*
 * Gives the lines of a scope another field value, finish, label, pipe code or rod length, each
 * time inside one RunBulkCommand. The walk over the scope makes each line current in `job.lines`,
 * and the rule handed to it reads that row, decides whether it applies, writes it and marks which
 * kind of column changed. Label groups and combined quantities depend on several lines at once, so
 * they are dealt with after the walk. CountChanges is the shared frame for the commands that
 * report a number.
 */
#include "listing/bulk/line_changes.h"

#include <set>

#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/customer_lookups.h"
#include "listing/checks/combined_checks.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/group_summary.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// In metric input the checks go by these columns, and would put the old values back.
void MirrorInMetric(Row& line, FractionMode mode) {
    using namespace Line;
    // Sizes P, 3 and 4 convert as pipe sizes. Sizes 1 and 2 may instead hold a length, as the
    // line's own FtInchEqualSize flags tell, and then convert to millimetres with 0 feet.
    const auto mirror = [&](ColumnName metric, ColumnName size, bool isLength = false) {
        line.Set(metric,
                 isLength ? VarFeetInchesToMmText(0, line.Get(size), mode) : VarInchSizeToMetric(line.Get(size), mode));
    };
    mirror(MetSizeP, SizeP);
    mirror(MetSize1, Size1, line[FtInchEqualSize1]);
    mirror(MetSize2, Size2, line[FtInchEqualSize2]);
    mirror(MetSize3, Size3);
    mirror(MetSize4, Size4);
    line.Set(MetLen, VarFeetInchesToMmText(line.Get(Feet), line.Get(sInch), mode));
    line.Set(MetLenCC, VarFeetInchesToMmText(line.Get(FeetCC), line.Get(sInchCC), mode));
}

// Columns from `sizeCount` on are emptied, whatever was given for them. With a count of 2 and the
// sizes "2", "", "1", "", Size1 becomes 2, Size2 keeps what it had, and Size3 and Size4 are
// cleared.
void SetSizes(Row& line, const std::array<QString, 4>& sizes, int sizeCount) {
    const ColumnName columns[] = {Line::Size1, Line::Size2, Line::Size3, Line::Size4};
    for (int index = 0; index < std::ssize(sizes); ++index) {
        if (index >= sizeCount)
            line.Set(columns[index], "");
        else if (!sizes[index].isEmpty())
            line.Set(columns[index], sizes[index]);
    }
}

// Writes, marks and posts the current line. While the job shows centre-to-centre lengths, a new
// length goes into two columns: the one named in the change and the one with "CC" added to its
// name, as with Feet and FeetCC.
void ChangeLineField(JobSession& job, const FieldChange& change) {
    using enum LineColumn;
    Row& line = job.lines.Edit();
    const bool whole = change.kind == Qty || change.kind == Length;
    // Quantity and feet are stored as whole numbers, everything else as the text given.
    const Value value = whole ? Value(TextToIntParsed(change.value)) : Value(change.value);
    line.Set(change.column, value);
    // The cut length follows from the one on the screen.
    if (job.Marks().lengthsCC && (change.kind == Length || change.kind == Inch))
        line.Set(change.column.Name() + "CC", value);
    // The value is looked up as an abbreviation here, so `sizes` may only be filled when the
    // change is one of abbreviation.
    if (change.sizes)
        SetSizes(line, *change.sizes, job.db.Abbrs().GetAbbrNoSizes(change.value));
    if (change.kind == Abbr)
        line.Set(Line::Abbr0, line[Line::Abbr]);
    // This reads the sizes and lengths back from the row, so it has to follow all the writes above
    // and precede the post.
    MirrorInMetric(line, job.context.fractionMode);
    MarkLineChanged(job, change.kind);
    // The mark stays false until the function returns, which covers the post below.
    // SetItemizedPipeCodes holds it at true for its own post.
    const Scoped asIfTyped(job.Marks().batchRepost, false);
    job.lines.Post();
}

bool IsCombined(const Row& line) {
    return line[Line::AddFitFromID] > 0 || line[Line::AddFitToID] > 0;
}

/// Then brings the first and last labels of the groups up to date.
void ForEachLabel(JobSession& job, const Scope& scope, const std::function<void()>& rule) {
    // A set, so that each group is brought up to date once, however many of its lines are in
    // scope. Groups whose lines the rule leaves alone are in it too.
    std::set<int> pipeIds;
    ForEachLineInScope(job, scope, [&] {
        pipeIds.insert(job.lines[Line::PipeID]);
        rule();
    });
    // This waits for the end of the walk, because a group's first and last labels depend on all
    // its lines.
    for (const int pipeId : pipeIds)
        FirstLastSet(job, pipeId);
}

}  // namespace

// Up to a thousandth of an inch counts as no length, which absorbs float residue. An item of 0
// inches with an AddFitToID of 7 is not loose.
bool IsLooseItem(const Row& line) {
    return line[Line::Inches] <= 0.001 && line[Line::AddFitToID] < 1;
}

QString ChangedText(int count) {
    return "Completed.  " + QString::number(count) + " changed.";
}

// A command that does not go through reports 0, even if `rule` had already counted some lines.
int CountChanges(JobSession& job, const Scope& scope, const QString& title, const char* who, const QString& doing,
                 const std::function<int()>& rule) {
    const ProgressScope notice(job.context.progress, title);
    int changed = 0;
    const auto count = [&] { changed += rule(); };
    if (!RunBulkCommand(job, title, who, [&] { ForEachLineInScope(job, scope, count, doing); }))
        changed = 0;
    job.context.progress.SetStatus(ChangedText(changed), 2);
    return changed;
}

void ChangeField(JobSession& job, const Scope& scope, const FieldChange& change) {
    RunBulkCommand(job, "Field Change", "mnuPopupChangeFieldClick", [&] {
        // The ids are taken before anything is edited. A line that can no longer be found
        // afterwards is passed over in the quantity check.
        const std::vector<int> lineIds = LineIdsInScope(job, scope);
        ForEachLabel(job, scope, [&] { ChangeLineField(job, change); });
        // A piece's fittings must come in whole multiples of one another, as after a quantity typed in the grid.
        // That is checked once every quantity in scope is in, or a half-done piece would be flagged for good.
        if (change.kind == LineColumn::Qty)
            for (const int lineId : lineIds)
                if (const Row* line = job.FindLine(lineId); line && IsCombined(*line))
                    CkAddFitQty(job, lineId);
    });
}

// The line's finish is trimmed before the comparison but `from` is not, and case matters. An empty
// `from` picks the lines without a finish.
void ChangeFinish(JobSession& job, const Scope& scope, const FinishChange& change) {
    RunBulkCommand(job, "Finish Change", "mnuPopupChangefinishClick", [&] {
        ForEachLineInScope(job, scope, [&] {
            const Row& line = job.lines.Current();
            if (line.Trimmed(Line::Finish) != change.from || (!change.includeLoose && IsLooseItem(line)))
                return;
            job.lines.Set(Line::Finish, change.to);
            MarkLineChanged(job, LineColumn::Finish);
        });
    });
}

// "A1 B2 C3" becomes "A1 B2", a second run makes it "A1", and from then on it stays, since a label
// without a blank is left alone. Trimming comes first, so a trailing blank does not count as the
// last one.
void ShortenLabels(JobSession& job, const Scope& scope, bool includeLoose) {
    RunBulkCommand(job, "Label Change", "mnuPopupChangeLabelClick", [&] {
        ForEachLabel(job, scope, [&] {
            const QString label = job.lines.Current().Trimmed(Line::Label);
            if (!label.contains(' ') || (!includeLoose && IsLooseItem(job.lines.Current())))
                return;
            job.lines.Set(Line::Label, label.left(label.lastIndexOf(' ')));
            MarkLineChanged(job, LineColumn::Label);
        });
    });
}

void SetItemizedPipeCodes(JobSession& job, const Scope& scope, const QString& pipeSize) {
    CountChanges(
        job, scope, "PipeCode Change", "mnuPopupSetItemizedPipeCodesClick", "Changing PipeCode for pipe ", [&] {
            const Row& line = job.lines.Current();
            const QString size = line.Trimmed(Line::SizeP);
            if (pipeSize != u"All" && size != pipeSize)
                return 0;
            // The pipe is looked up by four things together: the customer's code, the pipe size,
            // the pipe finish and the job's branch.
            job.lines.Set(Line::PipeCode, job.db.Customers().AbbrOfCustPipeCode(line.Trimmed(Line::PipeCode_Cust), size,
                                                                                line.Trimmed(Line::PipeFinish),
                                                                                job.Marks().branchIndex));
            MarkLineChanged(job, LineColumn::SizeP);
            // The post must happen while this mark is up, so it is made here explicitly. The mark
            // falls back to its former value as the rule returns.
            const Scoped keepsOwnPipe(job.Marks().batchRepost, true);
            job.lines.Post();
            return 1;
        });
}

// For a hanger, Size1 is the ring size and Size2 the rod length, and the line's length columns
// repeat Size2. The new length is worked out from the old row before the edit starts, so a line
// that does not match, or whose rod would shrink to nothing, is never touched.
int ChangeHangerRodLength(JobSession& job, const Scope& scope, const RodChange& change) {
    const FractionMode mode = job.context.fractionMode;
    const bool selected = scope.kind == Scope::Kind::Selected;
    const QString doing = selected ? "Changing Rod Lengths for pipe " : "Changing Hanger Rod for pipe ";
    return CountChanges(job, scope, "Rod Change", "mnuPopupChangeFieldClick", doing, [&] {
        const Row& old = job.lines.Current();
        const double length = VarToFloatParsed(old.Get(Line::Size2)) + change.addedInches;
        if (old.Trimmed(Line::Abbr) != change.abbr || old.Trimmed(Line::Size1) != change.ringSize || length <= 0)
            return 0;
        Row& line = job.lines.Edit();
        line.Set(Line::Size2, VarInchesToFractionText(VarToHalfText(length), mode));
        // The inches are read back from the text just stored, so that the length columns agree
        // with Size2 as written and not with the sum before rounding. A rod of 18 inches gives 1
        // foot and 6 inches.
        const auto inches = static_cast<float>(VarToFloatParsed(line.Get(Line::Size2)));
        line.Set(Line::Inches, inches);
        line.Set(Line::Feet, InchesToWholeFeet(inches));
        line.Set(Line::sInch, FloatToText(InchesRemainder(inches)));
        // The centre-to-centre length is simply the cut length here, without any take-out.
        line.Set(Line::FeetCC, line.Get(Line::Feet));
        line.Set(Line::sInchCC, line.Get(Line::sInch));
        MirrorInMetric(line, mode);
        MarkLineChanged(job, LineColumn::Size2);
        return 1;
    });
}

}  // namespace korvel
