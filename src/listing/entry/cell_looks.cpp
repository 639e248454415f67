/*
 * Chooses the look of a cell from flags already stored in its row and from where the user's focus
 * is. For each kind of row a `Verdict` is built first, holding the cell's problem, its ordinary
 * look and, where needed, a look for the focused cell. `Resolve` then picks one of them by focus.
 * Where several conditions hold at once, the order of the rules passed to `FirstOf` decides.
 */
#include "listing/entry/cell_looks.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "core/report_options.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "listing/checks/outlet_lengths.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

using Chosen = std::optional<Look>;

/// The look of the first condition that holds.
Chosen FirstOf(std::initializer_list<std::pair<bool, Look>> rules) {
    // The list's order is the ranking, so moving a rule changes which problem the user sees. All
    // conditions are worked out before the call: an earlier rule that holds does not shield a
    // later one from being evaluated.
    for (const auto& [holds, look] : rules)
        if (holds)
            return look;
    return {};
}

// What a column says about its cell before focus is considered. An empty `problem` means nothing
// is wrong, and an empty `base` leaves the cell to its band.
struct Verdict {
    Chosen problem = {};
    Chosen base = {};
    Chosen whenFocused = {};  ///< When not given, red or blue cells turn maroon and the others navy.
};

Look FocusedLook(bool bad) {
    return bad ? Look::SelectedBad : Look::Selected;
}

// Focus ranks first. The focused cell shows only `whenFocused` or a look derived from the problem;
// a cell being edited shows `FocusedRow` even when it has a problem; other cells show the problem,
// and without one `FocusedRow` in the user's row or `base` elsewhere.
Chosen Resolve(const Verdict& verdict, CellFocus focus) {
    if (focus == CellFocus::OnCell) {
        // Just these three problems make a focused cell `SelectedBad` by themselves. Others, such
        // as `WarnCell` or `BadOutlets`, become plain `Selected` unless the column gives its own
        // `whenFocused`.
        return verdict.whenFocused.value_or(FocusedLook(verdict.problem == Look::BadCell ||
                                                        verdict.problem == Look::OtherBadCell ||
                                                        verdict.problem == Look::BadBranch));
    }
    if (verdict.problem && focus != CellFocus::Editing)
        return verdict.problem;
    return focus == CellFocus::None ? verdict.base : Look::FocusedRow;
}

// With `forceNonCriticalOutlets` on, outlets that are too close look the same as other outlet
// problems.
Look TooCloseLook(const JobSession& job) {
    return job.context.report.forceNonCriticalOutlets ? Look::BadOutlets : Look::BadOutletsClose;
}

// One look for all that is wrong in a group, worst first: a bad quantity hides a mark or a note.
// While `showPGAbbrCust` is on, a bad pipe code and a bad branch pipe size are passed over, but
// `BadBranch` still counts.
Chosen GroupRowLook(const JobSession& job, const Row& group) {
    using namespace PipeGroup;
    const bool shopCodes = !job.Marks().showPGAbbrCust;
    return FirstOf({
        {group[BadAbbr] || group[BadLength] || group[BadQty] || (group[BadPipeCode] && shopCodes), Look::BadCell},
        {group[BadOutlet], Look::BadOutlets},
        {group[BadOther], Look::OtherBadCell},
        {group[BadBranch] || (group[BadBranchPipeSize] && shopCodes), Look::BadBranch},
        {group[BadNCOutlets], TooCloseLook(job)},
        {group[LineMarked] > 0, Look::Marked},
        {group[LineNotes] > 0, Look::Note},
        {group[LineCombined] > 0, Look::AddFitToID},
    });
}

// Judges the cells of one line. The facts that several columns share are worked out once in the
// constructor. It keeps references to the job and the row, so it must not outlive either;
// `LookOfCell` uses it within a single expression.
class LineLooks {
public:
    // A line can have a length and still be no piece: 10 feet of something sold by length sets
    // `hasLength_` but not `isPiece_`, so it needs neither a label nor an end operation.
    LineLooks(const JobSession& job, const Row& line)
        : job_(job),
          line_(line),
          hasLength_(CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), job.context.fractionMode) > 0),
          isPiece_(hasLength_ && !IsSoldByLength(line)),
          shopCodes_(!job.Marks().showPGAbbrCust) {}

    // Columns of the item take the look of the whole row as their base, while those about the pipe
    // take `Kind()`, which ignores marks and outlet problems. That is why one line can show two
    // base looks.
    Verdict Of(LineColumn column) const {
        using enum LineColumn;
        switch (column) {
            case Qty: return {Red(line_[Line::Qty] == 0 || line_[Line::BadQty]), Look::LooseRow};
            case EndOp: return OfEndOp();
            case Label: return OfLabel();
            case SizeP: return {PipeSizeProblem(), Kind()};
            case Length:
            case Inch: return {LengthProblem(column == Inch), Kind()};
            case TakeoutType:
            case TakeoutSize: return OfTakeout(column == TakeoutSize);
            case PipeCode: return {{}, Piece(hasLength_)};
            // Focus turns this cell `SelectedBad` for wrong sizes only; a phantom item stays
            // `Selected`.
            case Desc: return {ItemProblem(column), OfRow(), FocusedLook(HasWrongSizes())};
            default: return {ItemProblem(column), OfRow()};
        }
    }

private:
    static Chosen Red(bool bad) { return FirstOf({{bad, Look::BadCell}}); }
    bool IsEmpty(ColumnName field) const { return line_.Trimmed(field).isEmpty(); }
    bool HasItem() const { return line_.Trimmed(Line::Abbr) != job_.db.Material().noFittingAbbr; }
    // The combination of item and sizes is not held against an item ordered by the foot.
    bool HasWrongSizes() const { return line_[Line::BadAbbrSizeCombo] && !line_[Line::IsOrderByFoot]; }
    // A weld needs either a length of its own or a fitting that it is added to; with neither it
    // shows as a problem in the row and in the length cells.
    bool IsUnattachedWeld() const { return line_[Line::Welds] && !hasLength_ && line_[Line::AddFitToID] == 0; }
    Look Piece(bool madeOn) const {
        return line_[Line::Welds] ? Look::WeldRow : madeOn ? Look::MadeonRow : Look::LooseRow;
    }
    Look Kind() const { return Piece(isPiece_); }

    // The last rule always holds, so a loaded row never comes out without a look. While the job is
    // loading no base is given at all.
    Chosen OfRow() const {
        if (job_.Marks().loadingJob)
            return {};
        // An item whose size is typed as a length, with no pipe size, looks loose although it has
        // a length.
        const bool cutToSize = IsEmpty(Line::SizeP) && (SizeIsLength(line_, 1) || SizeIsLength(line_, 2));
        return FirstOf({{line_[Line::BadOutlets] || IsUnattachedWeld(), Look::BadOutlets},
                        {line_[Line::BadNCOutlets], TooCloseLook(job_)},
                        {line_[Line::Marked], Look::Marked},
                        {line_[Line::AddFitToID] > 0, Look::AddFitToID},
                        {line_[Line::IsAbbrLabor], Look::LaborRow},
                        {!hasLength_ || cutToSize, Look::LooseRow},
                        {true, Piece(true)}});
    }

    Verdict OfEndOp() const {
        // Each flag counts only while the code it was judged against is filled in, so a flag left
        // from a cleared pipe code or abbreviation does not show.
        const bool unsuited =
            (!IsEmpty(Line::PipeCode) && line_[Line::BadEndOp]) || (!IsEmpty(Line::Abbr) && line_[Line::BadAbbrEndOp]);
        const bool missing = isPiece_ && IsEmpty(Line::EndOp) && !IsExtraItem(line_);
        // A missing end is red from elsewhere but plain `Selected` under the cursor; only an
        // unsuited one stays marked there.
        return {FirstOf({{unsuited, Look::OtherBadCell}, {missing, Look::BadCell}}), Kind(), FocusedLook(unsuited)};
    }

    Verdict OfLabel() const {
        const bool missing = isPiece_ && IsEmpty(Line::Label);
        // A note covers a missing label until the cell gets the focus, which then shows the
        // missing label as `SelectedBad`.
        return {FirstOf({{!IsEmpty(Line::Note), Look::Note}, {missing, Look::BadCell}}), Kind(), FocusedLook(missing)};
    }

    // True when no relevant size of the fitting equals the pipe's. For pipe 4, sizes 6 and 4 fit,
    // while 6 and 3 do not. The comparison is between trimmed texts, so both must be written
    // alike.
    bool FittingMissesPipe() const {
        const QString pipe = line_.Trimmed(Line::SizeP);
        if (pipe.isEmpty() || line_[Line::NoSizes] <= 0 || IsSoldByLength(line_))
            return false;
        // With `kBull` in the fourth size and three sizes in use, the pipe must match the third
        // size instead. A third size still empty is not reported.
        if (line_.Trimmed(Line::Size4) == kBull && line_[Line::NoSizes] == 3)
            return !IsEmpty(Line::Size3) && line_.Trimmed(Line::Size3) != pipe;
        return line_.Trimmed(Line::Size1) != pipe && line_.Trimmed(Line::Size2) != pipe;
    }

    Chosen PipeSizeProblem() const {
        return FirstOf({{shopCodes_ && line_[Line::BadSizeP], Look::BadCell},
                        {shopCodes_ && line_[Line::BadBranchPipeSize], Look::BadBranch},
                        {FittingMissesPipe(), Look::OtherBadCell}});
    }

    Chosen LengthProblem(bool inches) const {
        const bool bad =
            (shopCodes_ && line_[Line::BadLength]) || IsUnattachedWeld() || (inches && line_[Line::BadNippleLength]);
        // A bad nipple length marks the inches alone. A short length also marks the length column
        // when the job is metric.
        return FirstOf({{bad, Look::BadCell},
                        {line_[Line::ShortLength] && (inches || job_.Marks().metric), Look::ShortCell},
                        {line_[Line::BadLengthWarning], Look::WarnCell}});
    }

    Chosen AbbrProblem() const {
        const ListingOptions& options = job_.context.listing;
        const bool numberShown = options.optionsShowMerrowNumberColumn || options.optionsShowBrennicNumberColumn;
        // Hand-tight shows only on an item that is put on something: the line has a length and an
        // end operation beginning with T, such as "TT", or it is added to a fitting.
        const bool madeOn = (hasLength_ && line_[Line::EndOp].startsWith('T')) || line_[Line::AddFitToID] > 0;
        return FirstOf({{line_[Line::BadAbbr], Look::BadCell},
                        {line_[Line::BadBranch] && !numberShown, Look::BadBranch},
                        {line_[Line::PhantomAbbr], Look::PhantomCell},
                        {line_[Line::HandTight] && HasItem() && madeOn, Look::HandTightCell},
                        {line_[Line::TechSpecURLavail] && options.showTechSpecLinkColor, Look::TechSpecCell},
                        {line_[Line::IsAbbrLabor], Look::LaborRow}});
    }

    Chosen ItemProblem(LineColumn column) const {
        using enum LineColumn;
        switch (column) {
            case Abbr: return AbbrProblem();
            // A size that is wrong for the other reason ranks above one that is merely bad, as
            // their looks differ.
            case Size1: return line_[Line::OtherBadSize1] ? Look::OtherBadCell : Red(line_[Line::BadSize1]);
            case Size2: return Red(line_[Line::BadSize2]);
            case Size3:
                return FirstOf(
                    {{line_[Line::BadSize3], Look::BadCell}, {line_[Line::BadSize3Branch], Look::BadBranch}});
            case Size4: return Red(line_[Line::BadSize4]);
            case Orien: return FirstOf({{line_[Line::Orien] == kUnknownOrien, Look::WarnCell}});
            case Desc: return line_[Line::PhantomAbbr] ? Look::PhantomCell : Red(HasWrongSizes());
            case Finish: return Red(line_[Line::BadFinish]);
            case Merrow:
            case BrennicPartName:
                return FirstOf(
                    {{line_[Line::BadAbbrSizeCombo], Look::BadCell}, {line_[Line::BadBranch], Look::BadBranch}});
            default: return {};
        }
    }

    // The type cell never reports a problem away from the cursor; a type still missing shows only
    // on focus, and only for a line with a length, an end operation and an item. The size cell is
    // red when flagged, or when a type other than "None" has no size. With "None" and an empty
    // size it is just loose.
    Verdict OfTakeout(bool size) const {
        const QString type = line_.Trimmed(Line::TakeoutType);
        const bool none = IsEmpty(Line::AbbrTakeoutType) || (size && type == kNoTakeout);
        const Look base = none ? Look::LooseRow : Kind();
        if (!size)
            return {{}, base, FocusedLook(hasLength_ && !IsEmpty(Line::EndOp) && HasItem() && type.isEmpty())};
        const bool bad =
            line_[Line::BadTakeoutSize] || (IsEmpty(Line::TakeoutSize) && !type.isEmpty() && type != kNoTakeout);
        return {Red(bad), base, FocusedLook(bad && hasLength_)};
    }

    const JobSession& job_;
    const Row& line_;
    const bool hasLength_;
    const bool isPiece_;
    const bool shopCodes_;
};

Verdict OfOutletComment(const JobSession& job, const Row& outlet) {
    const QString comment = outlet.Trimmed(Outlets::Comment);
    // Outlets of several pipes can be in view at once: each is judged by the length of its own.
    const Row* line = job.lines.RowById(outlet[Outlets::LineID]);
    const Row& pipe = line ? *line : job.lines.Current();
    // Where outlets are allowed on a pipe without length, complaints about distances wait until
    // the pipe has at least 0.1 inch. A duplicate orientation does not depend on the length and is
    // shown regardless.
    const bool judged = !job.context.listing.allowOutletsZeroLength || pipe[Line::Inches] >= 0.1;
    // A remark with "To end:" gives a distance and is no complaint; other text is.
    const bool complaint = !comment.isEmpty() && !comment.contains("To end:");
    // "Too Close" is kept out of the red rule so that it can reach `TooCloseLook` through
    // `BadComment`. On focus a complaint keeps `BadOutlets` instead of `SelectedBad`, even when
    // `judged` is false.
    return {FirstOf({{judged && outlet[Outlets::BadTotLength], Look::BadOutlets},
                     {judged && complaint && !comment.contains("Too Close"), Look::BadCell},
                     {comment.contains(kDuplicateOrien), Look::BadCell},
                     {judged && outlet[Outlets::BadComment], TooCloseLook(job)}}),
            {},
            outlet[Outlets::BadComment] || complaint ? Look::BadOutlets : Look::Selected};
}

Verdict OfOutlet(const JobSession& job, const Row& outlet, OutletColumn column) {
    using namespace Outlets;
    const auto redOrBlue = [](bool bad, bool notAtBranch = false) {
        return FirstOf({{bad, Look::BadCell}, {notAtBranch, Look::BadBranch}});
    };
    // The flag's name is built from the column: `Size2` gives 2 and reads "BadSize2". Other
    // columns give 0 and go on to the switch.
    if (const int number = SizeNumber(column))
        return {redOrBlue(outlet.Get("Bad" + SizeField(number)).ToBool()), Look::WeldRow};
    switch (column) {
        case OutletColumn::Orien:
            return {redOrBlue(outlet[DupOrien] || outlet[BadOrien] || outlet[Orien] == u"0"),
                    {},
                    FocusedLook(outlet[DupOrien])};
        case OutletColumn::Outlet: return {redOrBlue(false, outlet[BadBranchOutlet])};
        case OutletColumn::Size: return {redOrBlue(outlet[BadSize], outlet[BadBranchOutletSize])};
        case OutletColumn::Running: return {redOrBlue(outlet[BadTotLength])};
        case OutletColumn::Comment: return OfOutletComment(job, outlet);
        case OutletColumn::Abbr: return {redOrBlue(outlet[BadAbbr]), Look::WeldRow};
        case OutletColumn::AbbrDesc:
        case OutletColumn::Finish: return {{}, Look::WeldRow};
        case OutletColumn::Merrow:
        case OutletColumn::BrennicPartName:
            return {redOrBlue(outlet[BadAbbrSizeCombo], outlet[BadBranch]), Look::WeldRow};
        default: return {};
    }
}

}  // namespace

Chosen LookOfCell(const JobSession& job, const Row& group, GroupColumn column, CellFocus focus) {
    using namespace PipeGroup;
    Verdict verdict{.base = Look::PipeGroup};
    if (column == GroupColumn::PipeCode) {
        if (!job.Marks().showPGAbbrCust)
            verdict.problem =
                FirstOf({{group[BadPipeCode], Look::BadCell}, {group[BadBranchPipeCode], Look::BadBranch}});
        // This is set even while `showPGAbbrCust` is on, so a bad code that is not shown as a
        // problem still appears once the cell has the focus.
        verdict.whenFocused = FocusedLook(group[BadPipeCode] || group[BadBranchPipeCode]);
    } else if (column == GroupColumn::EndOp) {
        verdict.problem = FirstOf({{group[BadEndopPipeCode], Look::BadCell}});
    } else if (column == GroupColumn::Desc) {
        // The widest cell tells what is wrong among the lines, which may be folded away.
        if (group[ExcludeCharges])
            return Look::ExcludeChargesCell;
        verdict.problem = GroupRowLook(job, group);
    }
    return Resolve(verdict, focus);
}

Chosen LookOfCell(const JobSession& job, const Row& line, LineColumn column, CellFocus focus) {
    Verdict verdict = LineLooks(job, line).Of(column);
    // The problem look can hide a bad branch, since `AbbrProblem` leaves it out while a number
    // column is shown. The focused cell therefore asks the flags themselves.
    if (column == LineColumn::Abbr)
        verdict.whenFocused = FocusedLook(line[Line::BadAbbr] || line[Line::BadBranch]);
    return Resolve(verdict, focus);
}

Chosen LookOfCell(const JobSession& job, const Row& outlet, OutletColumn column, CellFocus focus) {
    return Resolve(OfOutlet(job, outlet, column), focus);
}

}  // namespace korvel
