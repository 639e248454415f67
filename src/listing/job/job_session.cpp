/*
 * Opens a job's datasets, hooks the checks into their posts and runs commands on them as
 * transactions. A post calls its check first; a check that needs to write other rows hands that
 * work to `Later`. `Command` runs this queue when the outermost command has done its work, and
 * commits only after that. The problem flags are brought up to date in the same loop, so a failure
 * there undoes the command too.
 */
#include "listing/job/job_session.h"

#include <algorithm>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/run_flags.h"
#include "data/mod_db.h"
#include "listing/checks/group_check.h"
#include "listing/checks/line_check.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_view.h"
#include "platform/system/messages.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Sorts by `SortOrder`, then by `ID` where two rows share one. The `Line` column names serve for
// outlets as well, whose table has both columns.
std::vector<RowId> ChildrenInOrder(const DataSet& rows, ColumnName parent, int parentId) {
    std::vector<std::tuple<int, int, RowId>> keyed;
    for (const RowId id : rows.FindAll({parent}, {parentId})) {
        const Row& row = *rows.RowById(id);
        keyed.emplace_back(row[Line::SortOrder], row[Line::ID], id);
    }
    std::ranges::sort(keyed);
    std::vector<RowId> ids;
    ids.reserve(keyed.size());
    for (const auto& key : keyed)
        ids.push_back(std::get<2>(key));
    return ids;
}

}  // namespace

JobSession::JobSession(TModDB& modDb, const QString& path)
    : context(modDb.context),
      db(modDb),
      file(path),
      groups(file, "SELECT * FROM PipeGroup ORDER BY SortOrder, ID"),
      lines(file, "SELECT * FROM Line ORDER BY PipeID, SortOrder, ID"),
      outlets(file, "SELECT * FROM Outlets ORDER BY LineID, SortOrder, ID"),
      header(file, "SELECT * FROM JobHeader"),
      other(file, "SELECT * FROM JobOther"),
      system(file, "SELECT * FROM System"),
      marks_(std::make_unique<JobMarks>()),
      entry_(std::make_unique<EntryState>()),
      noView_(std::make_unique<JobView>()),
      view_(noView_.get()),
      alive_(std::make_shared<bool>()) {
    marks_->metric = header[JobHeader::Metric];
    marks_->lengthsCC = context.listing.optionsLengthCC;
    InstallChecks();
}

// Defaulted here and not in the header, because the `unique_ptr` members can only delete types
// that are complete.
JobSession::~JobSession() = default;

void JobSession::InstallChecks() {
    const auto install = [this](DataSet& rows, GridLevel level, void (*check)(JobSession&, Row&)) {
        // The check may change the row before it is written. Its hook returns true in every case,
        // so a check can stop a post only by throwing.
        rows.beforePost = [this, check](Row& row) {
            check(*this, row);
            return true;
        };
        // `view_` is read at the time of the post, so a view attached later is the one that gets
        // told.
        rows.afterPost = [this, level] { view_->ShowSaving(level, false); };
    };
    install(groups, GridLevel::PipeGroup, CheckPipeGroup);
    install(lines, GridLevel::Line, CheckLine);
    install(outlets, GridLevel::Outlets, CheckOutlet);
}

OneShotFlags& JobSession::OneShots() const {
    return context.flags.oneShots;
}

void JobSession::AttachView(JobView* view) {
    // Null brings back the view that does nothing, so `view_` can be used without a test.
    view_ = view ? view : noView_.get();
}

const Row* JobSession::FindGroup(int id) const {
    return groups.Find({PipeGroup::ID}, {id});
}

const Row* JobSession::FindLine(int id) const {
    return lines.Find({Line::ID}, {id});
}

std::vector<RowId> JobSession::LinesOf(int pipeId) const {
    return ChildrenInOrder(lines, Line::PipeID, pipeId);
}

std::vector<RowId> JobSession::OutletsOf(int lineId) const {
    return ChildrenInOrder(outlets, Outlets::LineID, lineId);
}

void JobSession::Command(const std::function<void()>& work) {
    // Must be read before the next line sets the flag, or no command would count as the outermost
    // and the follow-ups would never run.
    const bool outermost = !inCommand_;
    const Scoped running(inCommand_, true);
    const std::size_t earlierFollowUps = followUps_.size();
    try {
        Transaction transaction(file);
        work();
        if (outermost)
            RunFollowUps();
        transaction.Commit();
    } catch (...) {
        // The rows that these were about are undone.
        followUps_.resize(std::min(earlierFollowUps, followUps_.size()));
        lineChanges.Clear();
        outletChanges.Clear();
        throw;
    }
}

void JobSession::RunFollowUps() {
    // Setting the problem flags can queue more work, and that work can ask for flags again, so
    // both repeat until the queue is empty.
    do {
        while (!followUps_.empty()) {
            // Taken out of the queue before it is called, because the follow-up may itself call
            // `Later` and change the queue.
            const auto followUp = std::move(followUps_.front());
            followUps_.pop_front();
            followUp();
        }
        // A row that is still being edited is the user's; the idle work catches up when it is posted.
        if (entry_->rollUp.Any() && !groups.IsEditing() && !lines.IsEditing())
            SetPipeGroupProblemFlags(*this);
    } while (!followUps_.empty());
}

void JobSession::Later(std::function<void()> followUp) {
    followUps_.push_back(std::move(followUp));
    if (inCommand_)
        return;
    context.messages.Post(alive_, [this] {
        // The first message to arrive runs all that is queued, so after three calls the other two
        // may find nothing. The command needs no work of its own: being the outermost, it runs the
        // follow-ups.
        if (!followUps_.empty())
            Command([] {});
    });
}

}  // namespace korvel
