/*
 * Brings the derived values of a whole job up to date in memory, then stores them in one
 * transaction. A first pass gives lines their pipe group's sort order. A second pass, in that
 * order, works out sections and other values, carrying a piece's section from its head line to the
 * fittings after it. Outlets are checked last, once the line pass has worked on them, and the
 * problems met are summed up as flags in the context. An abort ends the run before anything is
 * written. A failure leads to fresh indexes and one more run from the start.
 */
#include "data/worktable/internal_values.h"

#include <algorithm>
#include <unordered_map>

#include "core/context.h"
#include "core/current_job.h"
#include "core/messages.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/worktable/line_values.h"
#include "data/worktable/work_rows.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/guid.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// One of these on a line is enough to raise `badItemsFound`. Bad branches and bad pairs of
// abbreviation and end operation are left out because `SetLine` sums them up in flags of their
// own.
constexpr Column<bool> kItemProblems[] = {
    Line::BadQty,    Line::BadAbbr,  Line::BadSize1,         Line::BadSize2,        Line::BadSize3, Line::BadSize4,
    Line::BadFinish, Line::BadEndOp, Line::BadAbbrSizeCombo, Line::BadNippleLength, Line::BadSizeP, Line::BadLength};

/// One attempt: reads the job, works on it in memory, and writes what changed.
class InternalValuesRun {
public:
    InternalValuesRun(const TModDB& db, Connection& job, const StatusBarText& statusBar)
        : db_(db),
          context_(db.context),
          job_(job),
          statusBar_(statusBar),
          found_(db.context.job.jobBadFlags),
          values_(db, job.Scalar("SELECT ATRFtoATR FROM JobHeader").ToBool()),
          groups_(job.ReadTable("PipeGroup")),
          lines_(job.ReadTable("Line")),
          outlets_(job.ReadTable("Outlets")) {
        // The maps point into the three row lists, so no row may be added to or taken from those
        // lists during the run.
        for (Row& group : groups_)
            groupById_[group[PipeGroup::ID]] = &group;
        for (Row& line : lines_)
            lineById_[line[Line::ID]] = &line;
        for (Row& outlet : outlets_)
            outletsOfLine_[outlet[Outlets::LineID]].push_back(&outlet);
    }

    // The order is fixed: `SetLines` sorts by the `PipeSortOrder` that `SetIdentities` fills in,
    // and `CheckOutlets` reads outlets that `SetLines` may have passed to `SetOutlet`. Returning
    // early on an abort skips `Write`, so the result says not completed and the job's tables stay
    // unchanged.
    InternalValuesResult Run() {
        if (!SetIdentities() || !SetLines())
            return {};
        CheckOutlets();
        Write();
        return {.completed = true, .endOpRemoved = endOpRemoved_};
    }

private:
    void Show(const QString& barPrefix, const QString& text) const {
        // The callback may be empty, as it is by default, and calling an empty `std::function`
        // would throw.
        if (statusBar_)
            statusBar_(barPrefix + text);
        context_.progress.SetStatus(text);
    }

    void ShowItem(const QString& barPrefix, const char* prefix, std::size_t index, std::size_t total) const {
        // Shows every fifteenth item to keep the display cheap: of 40 items, indexes 0, 15 and 30
        // give "1 of 40", "16 of 40" and "31 of 40".
        if (index % 15 == 0)
            Show(barPrefix, prefix + QString("%1 of %2").arg(index + 1).arg(total));
    }

    bool SetIdentities() {
        std::optional<int> shownGroup;
        for (Row& line : lines_) {
            const int groupId = line[Line::PipeID];
            // The text changes only when the group differs from that of the line before.
            // `shownGroup` starts empty, so the first group is shown even if its number is 0.
            if (std::exchange(shownGroup, groupId) != groupId)
                Show(" Setting internal values . . ", "Pipe Group " + QString::number(groupId));
            const auto group = groupById_.find(groupId);
            SetIdentity(line, group == groupById_.end() ? nullptr : group->second);
            if (context_.progress.Aborted())
                return false;
        }
        return true;
    }

    void SetIdentity(Row& line, Row* group) {
        // With an end operation, a close nipple length under 0.1 marks the line bad, and its group
        // too where it has one. A line without an end operation is not tested.
        if (!line.Trimmed(Line::EndOp).isEmpty() &&
            CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), context_.fractionMode) < 0.1) {
            SetIfChanged(line, Line::BadLength, true);
            context_.flags.badLengthSeen = true;
            if (group)
                SetIfChanged(*group, PipeGroup::BadLength, true);
        }
        // When the group's place has changed, the line takes the new one and its `PipeMaxLength`
        // goes back to 0. Otherwise both are left alone.
        if (group && (*group)[PipeGroup::SortOrder] != line[Line::PipeSortOrder])
            SetFields(line, {{Line::PipeSortOrder, (*group)[PipeGroup::SortOrder]}, {Line::PipeMaxLength, 0}});
        SetIfChanged(line, Line::PipeCode_Cust, db_.Customers().GetCustPipeCode(line.Trimmed(Line::PipeCode)));
        if (line.Trimmed(Line::LineID).isEmpty())
            line.Set(Line::LineID, TGuidEx::GuidToText(TGuidEx::NewGuid()));
        found_.badBranchItemsFound |= group && (*group)[PipeGroup::BadBranchPipeCode];
        found_.badOutletsFound |=
            line[Line::BadOutlets] || (context_.report.forceNonCriticalOutlets && line[Line::BadNCOutlets]);
    }

    // The order matters because `section_` passes from one line to the next: a head sets it, and
    // the added fittings sorted after it rely on it.
    bool SetLines() {
        std::size_t index = 0;
        for (Row* line : OrderedRows(lines_, {Line::PipeSortOrder, Line::SortOrder})) {
            ShowItem(" Setting internal values . . ", "Item ", index++, lines_.size());
            SetLine(*line);
            if (context_.progress.Aborted())
                return false;
        }
        return true;
    }

    void SetLine(Row& line) {
        if (line[Line::AddFitToID] == 0 || line[Line::Assembly])
            SetHead(line);
        else if (db_.Groups().IsSlipOnFlangeAbbr(line.Trimmed(Line::Abbr)))
            SetSlipOnFlange(line);

        values_.SetFullLengthRod(line);
        // Members are worked out together with their head. An `Assembly` line that is itself added
        // to another passes through `SetHead`, but does not start a chain here.
        if (line[Line::AddFitToID] == 0)
            SetMembers(line);
        values_.SetLooseGroovedNipple(line);
        // `section_` may have become `WeldedPiece` while the members were set, or may come from an
        // earlier head when this line is a member; the rest of the piece then follows. This test
        // comes after `SetLooseGroovedNipple` so that it sees the line's final `IsGrvNipLoose`.
        if (line[Line::SecType] != section_ && line.Trimmed(Line::VorletListno).isEmpty() && !line[Line::IsGrvNipLoose])
            MoveToSection(line);

        if (context_.report.groupThreadedWeld && line[Line::SecType] == SecType::WeldedPiece &&
            (line.Trimmed(Line::EndOp1) == "T" || line.Trimmed(Line::EndOp2) == "T"))
            context_.flags.threadedWeldSeen = true;
        found_.badItemsFound |= std::ranges::any_of(kItemProblems, [&](const auto& flag) { return line[flag]; });
        found_.badAbbrEndopsFound |= line[Line::BadAbbrEndOp];
        found_.badBranchItemsFound |= line[Line::BadBranch] || line[Line::BadBranchPipeSize];
    }

    void SetHead(Row& line) {
        // Read before `SetHead` works on the line, because the result has to report an end
        // operation that is lost for want of a pipe size.
        endOpRemoved_ |= line.Trimmed(Line::SizeP).isEmpty() && !line.Trimmed(Line::EndOp).isEmpty();
        // Follows a single link, to the next line of the piece. Where there is none, the
        // abbreviation passed is empty.
        const Row* farEnd = Linked(line, Line::AddFitFromID);
        section_ = values_.SetHead(line, farEnd ? farEnd->Trimmed(Line::Abbr) : QString());
        if (line[Line::Welds]) {
            for (Row* outlet : outletsOfLine_[line[Line::ID]])
                values_.SetOutlet(*outlet, line);
        }
    }

    /// The flange is welded on, so the whole piece goes to the welders.
    void SetSlipOnFlange(Row& flange) {
        section_ = SecType::WeldedPiece;
        SetIfChanged(flange, Line::SizePInternal, flange.Trimmed(Line::SizeP));
        SetIfChanged(flange, Line::InchesInternal, flange[Line::Inches]);
        // Goes back from the flange towards the head, whose lines already have a section from
        // their own turn. Lines beyond the flange are not in this chain; they meet the new
        // `section_` when their turn comes.
        std::vector<Row*> piece = Chain(flange, Line::AddFitToID);
        piece.push_back(&flange);
        for (Row* line : piece) {
            SetIfChanged(*line, Line::SecType, section_);
            SetIfChanged(*line, Line::IsLoose, false);
            SetIfChanged(*line, Line::MainFab, flange[Line::MainFab]);
        }
    }

    void SetMembers(const Row& head) {
        // A weld changes the section only for the members after it. With a threaded head and
        // members A, B and C of which B is welded, A and B first get the head's section and C gets
        // `WeldedPiece`; `MoveToSection` then brings the head, A and B over as well.
        for (Row* member : Chain(head, Line::AddFitFromID)) {
            SetIfChanged(*member, Line::SecType, section_);
            values_.SetMember(*member, head);
            if ((*member)[Line::FitWelded])
                section_ = SecType::WeldedPiece;
        }
    }

    void MoveToSection(Row& first) {
        std::vector<Row*> piece = Chain(first, Line::AddFitFromID);
        piece.push_back(&first);
        for (Row* line : piece) {
            SetIfChanged(*line, Line::SecType, section_);
            // A move into the welded section also raises `Welds`; a move into another section
            // leaves `Welds` as it was.
            if (section_ == SecType::WeldedPiece)
                SetIfChanged(*line, Line::Welds, true);
        }
    }

    Row* Linked(const Row& line, const Column<int>& link) const {
        const auto found = lineById_.find(line[link]);
        return found == lineById_.end() ? nullptr : found->second;
    }

    /// The lines that the links lead to, up to one that is missing or was met before.
    std::vector<Row*> Chain(const Row& start, const Column<int>& link) const {
        std::vector<Row*> chain;
        // Stopping at a line already met keeps circular links from looping for ever: from 1, the
        // links 1 to 2, 2 to 3 and 3 to 2 give 2 and 3. The start is never part of the result, so
        // callers add it themselves.
        for (Row* line = Linked(start, link); line && line != &start && !std::ranges::count(chain, line);
             line = Linked(*line, link))
            chain.push_back(line);
        return chain;
    }

    void CheckOutlets() {
        std::size_t index = 0;
        for (const Row& outlet : outlets_) {
            ShowItem(" Checking internal ", "Outlet values . . Item ", index++, outlets_.size());
            found_.badOutletsFound |= outlet[Outlets::BadSize];
            found_.badBranchOutletsFound |= outlet[Outlets::BadBranchOutlet] || outlet[Outlets::BadBranchOutletSize];
        }
    }

    void Write() {
        // One transaction covers the three tables, so that lines, groups and outlets cannot be
        // stored out of step with each other.
        Transaction transaction(job_);
        for (const auto& [table, rows] :
             {std::pair{"PipeGroup", &groups_}, {"Line", &lines_}, {"Outlets", &outlets_}}) {
            for (Row& row : *rows)
                job_.Update(table, row);
        }
        transaction.Commit();
    }

    const TModDB& db_;
    const Context& context_;
    Connection& job_;
    const StatusBarText& statusBar_;
    // Refers to the context's own flags, so whatever is raised stays raised after the run, even if
    // the run is aborted.
    JobBadFlags& found_;
    LineValues values_;
    Rows groups_;
    Rows lines_;
    Rows outlets_;
    std::unordered_map<int, Row*> groupById_;
    std::unordered_map<int, Row*> lineById_;
    std::unordered_map<int, std::vector<Row*>> outletsOfLine_;
    /// An added fitting has no section of its own: it follows the line before it.
    SecType section_ = SecType::NoFitting;
    bool endOpRemoved_ = false;
};

/// The job is open, so it cannot be replaced by a compacted copy; but its indexes can be made afresh.
void RepairOpenJob(Connection& job) {
    try {
        job.ExecuteNative("REINDEX");
    } catch (const DatabaseError&) {
        // The second attempt will show whether the job can be used.
    }
}

/// A full disk, a damaged or locked job, or one that may not be written is no fault of the program: a new version
/// would not mend it, so none is offered then.
bool IsTroubleWithTheFile(const Error& error) {
    // An `SqlError` means that a statement was refused, not that the file is in trouble, so it
    // counts with the errors for which an update is offered.
    return dynamic_cast<const DatabaseError*>(&error) && !dynamic_cast<const SqlError*>(&error);
}

void OfferUpdate(const Context& context, const QString& path, const Error& error) {
    const QString problem =
        "Could not complete internal settings of the job:\r\n" + path + "\r\n\r\n" + MessageOf(error) + "\r\n\r\n";
    const QString caption = "PROBLEM SETTING INTERNAL VALUES";
    if (IsTroubleWithTheFile(error)) {
        ShowInfo(context.prompts, problem + "Please make room on the disk or repair the job, and try again.", caption);
        return;
    }
    if (context.prompts.Confirm(problem + "Possibly a complete download from the web site will resolve the problem.\r\n"
                                          "Do you wish to do so automatically now?",
                                caption))
        context.mainWindow.Post(MainMessage::CheckForNewVersion);
}

}  // namespace

InternalValuesResult SetInternalValues(const TModDB& db, Connection& job, const StatusBarText& statusBar) {
    // Declared before the attempts, so the status texts are cleared on each way out, and only
    // after any message of `OfferUpdate` has been answered.
    const Finally clearStatus([&] {
        db.context.progress.SetStatus({});
        if (statusBar)
            statusBar({});
    });
    if (statusBar)
        statusBar(" Setting internal values . .");
    // The first failure is not shown. The second attempt builds a new run, which reads the tables
    // again and keeps nothing of the half-worked rows. An abort is a normal return, so it is not
    // retried.
    try {
        return InternalValuesRun(db, job, statusBar).Run();
    } catch (const Error&) {
        RepairOpenJob(job);
    }
    try {
        return InternalValuesRun(db, job, statusBar).Run();
    } catch (const Error& error) {
        OfferUpdate(db.context, job.Path(), error);
    }
    return {};
}

}  // namespace korvel
