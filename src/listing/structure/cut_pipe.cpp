/*
 * Cuts each pipe that is longer than the chosen length into several lines and shares its outlets
 * among them. CutPipe collects the lines and hands each to a Cutter, which plans the pieces, turns
 * the original line into the first and appends the others. Outlets move to their new lines before
 * any piece is posted, and the first on each piece is measured again from that piece's start. The
 * new lines are placed only after all pipes are cut, and the pending running lengths are worked
 * out last. Planning is done in inches, even in a metric job, where millimetres are written
 * separately.
 */
#include "listing/structure/cut_pipe.h"

#include <cmath>

#include "core/context.h"
#include "core/current_job.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/pending_runs.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/structure/restructure.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// These describe the pipe's far end, so only the last piece may keep them.
constexpr ColumnName kFarEndTakeout[] = {Line::TakeoutType, Line::TakeoutSize, Line::MetTakeoutSize};

/// Texts hold two or three decimals ("5.12"); this gives the exact fraction, so that sums do not drift.
double ExactInches(double written, FractionMode mode) {
    // In a mode whose increment leaves 5.12 close to itself, 5.12 * 16 is 81.92, which rounds to
    // 82 and gives 5.125.
    return std::round(RoundInchesToIncrement(static_cast<float>(written), mode) * 16) / 16;
}

// Serves lines and outlets alike, since both hold their length in these two columns. 10 feet and 6
// inches give 126.
double ExactLength(const Row& row, FractionMode mode) {
    return row[Line::Feet] * 12.0 + ExactInches(VarToFloatParsed(row.Get(Line::sInch)), mode);
}

/// The inches that the line check of a metric job gives these millimetres.
double InchesOfMm(int millimetres, FractionMode mode) {
    const Value mm(QString::number(millimetres));
    return MmToFeet(mm) * 12.0 + ExactInches(TextToFloatParsed(MmToInchRemainderText(mm, mode)), mode);
}

/// Where each cut lies in millimetres, and the last piece's end: the pieces add up to the pipe as it was measured.
/// A cut is rounded where it lies on the pipe, not piece by piece, or every cut would lose a little; and it may
/// move a step either way, so that each piece's millimetres still give back its inches in a metric job.
std::vector<int> MmEnds(const std::vector<double>& ends, int wholeMm, FractionMode mode) {
    // Shifts are counted in this step: 1 mm in sixteenths, otherwise 5 mm.
    const int step = mode == FractionMode::Sixteenth ? 1 : 5;
    const auto fits = [mode](int mm, double inches) { return std::abs(InchesOfMm(mm, mode) - inches) < 1e-6; };
    std::vector<int> mmEnds;
    for (std::size_t index = 0; index < ends.size(); ++index) {
        // The start is the cut as it was chosen, not as it was rounded, so an earlier shift counts
        // in the length of the next piece.
        const int start = index == 0 ? 0 : mmEnds.back();
        const double from = index == 0 ? 0 : ends[index - 1];
        const int rounded = InchesToMmText(static_cast<float>(ends[index]), mode).toInt();
        if (index + 1 == ends.size()) {
            // The measured length wins over the converted one. With ends at 240, 480 and 500
            // inches and 12700 mm measured, the last end is 12700, so the three differences add up
            // to 12700 wherever the cuts fall.
            mmEnds.push_back(wholeMm > 0 ? wholeMm : rounded);
            break;
        }
        const bool beforeLast = index + 2 == ends.size();
        int chosen = rounded;
        // The nearest places are tried first, up to two steps away. If none of them fits, the
        // plainly rounded cut stays.
        for (const int shift : {0, -1, 1, -2, 2}) {
            const int cut = rounded + shift * step;
            // The last piece has no cut of its own to adjust, so the cut before it must suit both
            // neighbours when the whole length was measured.
            if (fits(cut - start, ends[index] - from) &&
                (!beforeLast || wholeMm <= 0 || fits(wholeMm - cut, ends.back() - ends[index]))) {
                chosen = cut;
                break;
            }
        }
        mmEnds.push_back(chosen);
    }
    return mmEnds;
}

/// To a length that the line check will leave as it is.
double Measurable(double inches, FractionMode mode) {
    // Goes through the text form and back, so that planning uses a length which can be written to
    // a line without changing.
    return ExactInches(TextToFloatParsed(InchesToQuarterText(static_cast<float>(inches), mode)), mode);
}

// Used for lines and outlets. 126.5 inches become 10 feet and 6.5 inches. The CC columns are
// emptied, so that no distance from the uncut pipe stays beside the new length.
void SetLength(Row& row, double inches, FractionMode mode) {
    const auto length = static_cast<float>(inches);
    row.Set(Line::Feet, InchesToWholeFeet(length));
    row.Set(Line::sInch, InchesToText(std::fmod(length, 12.0F), mode));
    row.Set(Line::FeetCC, 0);
    row.Set(Line::sInchCC, "");
    row.Set(Line::MetLen, InchesToMmText(length, mode));
    row.Set(Line::MetLenCC, "");
}

// One planned length of pipe, worked out in full before any row changes.
struct Piece {
    double length = 0;
    QString label = {};
    int millimetres = 0;  ///< In a metric job.
    bool last = false;
    std::vector<RowId> outlets = {};
    // Inches from the start of this piece. Of use only when `outlets` is not empty: otherwise it
    // may be the place of an outlet further on.
    double firstOutletAt = 0;
};

// Cuts the pipes of one CutPipe run. It keeps a reference to the options, which must outlive it.
class Cutter {
public:
    Cutter(JobSession& job, const CutOptions& options, bool metric)
        : job_(job),
          options_(options),
          mode_(job.context.fractionMode),
          longest_(Measurable(options.longest, mode_)),
          metric_(metric) {}

    /// Rod has a length too, but no pipe size, and is not cut here.
    bool IsTooLong(const Row& line) const {
        // The check for a length above zero also protects PlanCuts, which would never get past the
        // start of the pipe with a longest length of 0.
        return longest_ > 0 && !line.Trimmed(Line::SizeP).isEmpty() && ExactLength(line, mode_) > longest_;
    }

    /// Returns the `ID`s of the new pieces.
    std::vector<int> CutOnePipe(const Row& whole) {
        const std::vector<Piece> pieces = PiecesOf(whole);
        std::vector<int> ids{whole[Line::ID]};
        Progress& progress = job_.context.progress;
        progress.SetStatus("Cut Pipe: 1", 3);
        while (ids.size() < pieces.size()) {
            progress.SetStatus("Cut Pipe: " + QString::number(ids.size() + 1), 3);
            ids.push_back(AddCutPiece(whole));
        }
        // No piece may be judged while it still holds the outlets of the others.
        for (std::size_t index = 0; index < pieces.size(); ++index)
            TakeOutlets(ids[index], pieces[index]);
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            GoToId(job_.lines, ids[index]);
            Shape(job_.lines.Edit(), whole, pieces[index]);
            PostWholeLine(job_);
            // Written after the line is posted, because the posting works in inches. The
            // millimetres from MmEnds then replace the converted value, and the pieces add up to
            // the measured pipe.
            if (metric_)
                UpdateRow(job_.lines, ids[index],
                          [&](Row& line) { line.Set(Line::MetLen, QString::number(pieces[index].millimetres)); });
            MeasureOutlets(ids[index], pieces[index]);
        }
        progress.SetStatus("Cut Pipe completed", 3);
        // The first ID is the original line, which already has its place in the list.
        return {ids.begin() + 1, ids.end()};
    }

private:
    double Clearance(const Row& outlet) const {
        if (options_.minDistFixed)
            return Measurable(job_.db.Defaults().minOutletDist, mode_);
        const auto size = static_cast<float>(VarToFloatParsed(outlet.Get(Outlets::Size)));
        // A spacing that goes by size is first rounded to the nearest 0.05 inch: 2.37 * 20 is
        // 47.4, which gives 47 / 20, or 2.35.
        return Measurable(std::round(WeldSpacingForSize(size, job_.context.job.minWeld6) * 20) / 20, mode_);
    }

    // With a length of 504, a longest piece of 252 and small clearances, outlets at 120, 300 and
    // 450 give one cut at 252. The first piece takes the outlet at 120; the second takes the other
    // two, with its first outlet at 48.
    std::vector<Piece> PiecesOf(const Row& whole) const {
        const std::vector<RowId> outlets = job_.OutletsOf(whole[Line::ID]);
        std::vector<OutletPlace> places;
        // An outlet's length is its distance from the one before, so adding them up gives places
        // on the whole pipe.
        for (double position = 0; const RowId id : outlets) {
            const Row& outlet = *job_.outlets.RowById(id);
            places.push_back({position += ExactLength(outlet, mode_), Clearance(outlet)});
        }
        std::vector<double> ends = PlanCuts(ExactLength(whole, mode_), longest_, places);
        // The pipe's own end closes the last piece, so n cuts give n + 1 ends, and labels and
        // millimetres share their index.
        ends.push_back(ExactLength(whole, mode_));
        const auto labels = LabelsOfPieces(whole.Trimmed(Line::Label), static_cast<int>(ends.size()), options_.labels);
        const std::vector<int> mmEnds = MmEnds(ends, whole.Trimmed(Line::MetLen).toInt(), mode_);

        std::vector<Piece> pieces;
        for (std::size_t index = 0, next = 0; index < ends.size(); ++index) {
            const double start = index == 0 ? 0 : ends[index - 1];
            Piece piece{ends[index] - start, labels[index], mmEnds[index] - (index == 0 ? 0 : mmEnds[index - 1]),
                        index + 1 == ends.size()};
            if (next < places.size())
                piece.firstOutletAt = places[next].position - start;
            // An outlet exactly on a cut goes to the piece that ends there. The last piece takes
            // all that remain, even one placed past the end of the pipe, so none is lost.
            while (next < places.size() && (piece.last || places[next].position <= ends[index]))
                piece.outlets.push_back(outlets[next++]);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    // Quantity is copied, not divided: a line of 2 pipes cut into three pieces becomes three lines
    // of 2. Length, label and ends follow in Shape.
    int AddCutPiece(const Row& whole) {
        using namespace Line;
        const Row* group = job_.FindGroup(whole[PipeID]);
        return AppendUnchecked(job_, job_.lines, [&](Row& line) {
            for (const ColumnName column :
                 std::initializer_list<ColumnName>{PipeID, PipeCode, PipeCode_Cust, Qty, Finish, SizeP, MetSizeP})
                line.Set(column, whole.Get(column));
            line.Set(ExcludeCharges, group && (*group)[PipeGroup::ExcludeCharges]);
            line.Set(Abbr, options_.fitting);
            line.Set(Abbr0, options_.fitting);
            line.Set(Desc, job_.db.Abbrs().GetAbbrDescSuffix(options_.fitting, job_.Marks().branchIndex));
        });
    }

    /// Cut ends are made like the pipe's first end. Its far end, and the take-out there, go to the last piece.
    void Shape(Row& line, const Row& whole, const Piece& piece) const {
        const QString endOp = whole.Trimmed(Line::EndOp);
        SetLength(line, piece.length, mode_);
        line.Set(Line::Label, piece.label);
        // For ends "GB", the last piece keeps "GB" and the others get "GG".
        line.Set(Line::EndOp, piece.last ? endOp : endOp.left(1).repeated(2));
        for (const ColumnName column : kFarEndTakeout)
            line.Set(column, piece.last ? whole.Get(column) : Value(""));
        line.Set(Line::Welds, !piece.outlets.empty());
        if (!piece.outlets.empty())
            return;
        line.Set(Line::BadOutlets, false);
        line.Set(Line::BadNCOutlets, false);
    }

    // Places start again from 1 on each piece, in the order the outlets had on the pipe.
    void TakeOutlets(int lineId, const Piece& piece) {
        for (int place = 0; const RowId id : piece.outlets) {
            job_.outlets.Update(id, [&](Row& outlet) {
                outlet.Set(Outlets::LineID, lineId);
                outlet.Set(Outlets::SortOrder, ++place);
            });
        }
    }

    void MeasureOutlets(int lineId, const Piece& piece) {
        if (piece.outlets.empty()) {
            // Looks at the current line, which CutOnePipe has just gone to. Without outlets on
            // this piece, the fitting added to it can no longer have bad ones.
            UpdateRow(job_.lines, job_.lines[Line::AddFitFromID], [](Row& fitting) {
                fitting.Set(Line::BadOutlets, false);
                fitting.Set(Line::BadNCOutlets, false);
            });
            return;
        }
        // The others are measured from the one before, and that has not changed.
        job_.outlets.GoTo(piece.outlets.front());
        // Only the first outlet's distance changes, as it now counts from the cut. An outlet 300
        // inches along the pipe is 48 inches from a cut at 252.
        SetLength(job_.outlets.Edit(), piece.firstOutletAt, mode_);
        job_.outletChanges.SetOnly(OutletColumn::Length);
        job_.outlets.Post();
        CalcOutletRun(job_, 0, lineId);
    }

    JobSession& job_;
    const CutOptions& options_;
    // Must stay declared before `longest_`, whose initial value is worked out with it.
    const FractionMode mode_;
    const double longest_;
    // Whether the job itself is metric; the mark in JobMarks is switched off while the Cutter
    // works.
    const bool metric_;
};

/// The last of the fittings that are added to a line, or the line itself.
int EndOfChain(const JobSession& job, const Row* line) {
    // A damaged job may link in a circle.
    for (int step = 0; step < job.lines.RecordCount(); ++step) {
        // Stops at a missing fitting or one in another group, so the pieces are placed among lines
        // of their own group.
        const Row* fitting = job.FindLine((*line)[Line::AddFitFromID]);
        if (!fitting || (*fitting)[Line::PipeID] != (*line)[Line::PipeID])
            break;
        line = fitting;
    }
    return (*line)[Line::ID];
}

}  // namespace

void CutPipe(JobSession& job, const Scope& scope, const CutOptions& options) {
    JobMarks& marks = job.Marks();
    // Read before the mark is switched off below, since the Cutter still has to know.
    const bool metric = marks.metric;
    const Scoped cutting(marks.cuttingPipe, true);
    const Scoped undelayed(job.Entry().weldChecksDelayed, false);
    Restructure(job, "Cutting Pipe", "mnuPopupCutPipeClick", [&] {
        // The pieces are given cut lengths in inches; their other three forms follow from those.
        const Scoped cutLengths(marks.forcedLengthCC, false);
        const Scoped inches(marks.metric, false);
        job.context.progress.SetStatus("Cutting Lengths . .");
        Cutter cutter(job, options, metric);
        // Maps the line after which new pieces belong to the IDs of those pieces, in cutting
        // order.
        Followers followers;
        for (const int lineId : LineIdsInScope(job, scope)) {
            const Row* line = job.FindLine(lineId);
            if (!line || !cutter.IsTooLong(*line))
                continue;
            job.context.progress.SetStatus("Pipe: " + QString::number(followers.size() + 1), 2);
            // Anchored after the pipe's added fittings, so the new pieces do not come between the
            // pipe and them.
            std::vector<int>& after = followers[EndOfChain(job, line)];
            // The row is copied because cutting edits and appends lines while it is still being
            // read.
            std::ranges::copy(cutter.CutOnePipe(Row(*line)), std::back_inserter(after));
        }
        job.context.progress.SetStatus("Collecting new data . .");
        if (!followers.empty())
            PlaceLines(job, followers);
        job.context.progress.SetStatus("Setting Running lengths . .");
        ProcessPendingIds(job);
    });
}

std::optional<double> AcceptCutLength(const JobSession& job, const QString& typed) {
    const QString pipeCode = job.lines.Current().Trimmed(Line::PipeCode);
    // "10-6" and "10.5" both give 126, and "21" gives 252. A dash in first place is a minus sign,
    // so "-5" gives -60 and is refused below.
    const double inches = typed.indexOf('-') > 0 ? FeetInchesTextToInches(typed) : TextToFloatParsed(typed) * 12;
    QString fault;
    if (inches > job.db.Pipes().GetPipeMaxLenOrDefault(pipeCode) * 12)
        fault = " is longer than allowed for " + pipeCode;
    else if (!(inches > 0) || Measurable(inches, job.context.fractionMode) <= 0)
        fault = " is not usable";
    else
        return inches;
    ShowInfo(job.context.prompts, "Selected length of " + typed + fault, "Invalid Input");
    return {};
}

QStringList CutFittingChoices(const JobSession& job, const QString& endOp) {
    const auto choice = [](const QString& abbr, const QString& desc) { return abbr.leftJustified(8) + " : " + desc; };
    const QString none = job.db.Material().noFittingAbbr;
    const QString group = endOp.startsWith('G') || endOp.startsWith('X') ? "Victaulic" : "Screwed Fittings";
    QStringList choices{choice(none, job.db.Abbrs().GetAbbrDescTrimmed(none))};
    for (const Row& abbr : job.db.Tables().Table(cat::Abbr::kTable)) {
        // With no end given, fittings of all groups are offered.
        if (endOp.isEmpty() || CompareText(abbr[cat::Abbr::GroupName], group) == 0)
            choices << choice(abbr.Trimmed(cat::Abbr::Abbr), abbr.Trimmed(cat::Abbr::Desc));
    }
    // Keeps the first of equal entries, so the choice of no fitting stays on top even if the table
    // lists it again.
    choices.removeDuplicates();
    return choices;
}

}  // namespace korvel
