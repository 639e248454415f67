// An open job without a window. The listing window, the bulk commands, upgrades and tests all work through it.
#pragma once

#include <deque>
#include <functional>

#include "listing/job/change_set.h"
#include "platform/db/data_set.h"

namespace korvel {

struct Context;
struct EntryState;
struct JobMarks;
struct OneShotFlags;
class JobView;
class TModDB;

/// The rules are free functions over a session: `AddLine(job, ...)`, `ReSynch(job, ...)`, `CutPipe(job, ...)`.
/// Every post of a pipe group, line or outlet passes its check, whoever posts it.
class JobSession {
public:
    /// Connects to a job file of the current structure and reads its rows. Throws `DatabaseError`.
    JobSession(TModDB& db, const QString& path);
    ~JobSession();
    JobSession(const JobSession&) = delete;
    JobSession& operator=(const JobSession&) = delete;

    Context& context;
    TModDB& db;

    Connection file;
    DataSet groups;
    DataSet lines;
    DataSet outlets;
    DataSet header;
    DataSet other;
    DataSet system;

    ChangeSet<LineColumn> lineChanges;
    ChangeSet<OutletColumn> outletChanges;
    /// What is known of the job as a whole, and which kind of work is running.
    JobMarks& Marks() const { return *marks_; }
    /// What the editors tell the checks, and the checks the idle work.
    EntryState& Entry() const { return *entry_; }
    OneShotFlags& OneShots() const;

    JobView& View() const { return *view_; }
    void AttachView(JobView* view);

    /// These do not move a cursor, and give nullptr for an `ID` that is gone.
    const Row* FindGroup(int id) const;
    const Row* FindLine(int id) const;
    /// A parent's rows in `SortOrder`, wherever they stand in the dataset.
    std::vector<RowId> LinesOf(int pipeId) const;
    std::vector<RowId> OutletsOf(int lineId) const;

    /// Runs one user command, and the follow-ups that it leaves, as one transaction. Commands nest.
    /// The outermost one ends by bringing the pipe groups' problem flags up to date.
    /// When it throws, the file and the datasets are as they were.
    void Command(const std::function<void()>& work);
    /// Leaves work that writes other rows, which a check must not do, for the end of the running command.
    /// Outside a command it goes through the message queue, and is dropped if the job closes first.
    void Later(std::function<void()> followUp);

private:
    void InstallChecks();
    void RunFollowUps();

    std::unique_ptr<JobMarks> marks_;
    std::unique_ptr<EntryState> entry_;
    std::unique_ptr<JobView> noView_;
    JobView* view_;
    std::deque<std::function<void()>> followUps_;
    bool inCommand_ = false;
    std::shared_ptr<void> alive_;
};

}  // namespace korvel
