/*
 * Polls the users' table: stamps the own row if needed, then compares the other rows with the
 * stamps remembered from the last poll.
 */
#include "bundling/shared_work.h"

#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {

ChangePoll::Result ChangePoll::Poll(Connection& job, bool& changedForOthers, const DateTime& now) {
    const Rows users = job.Query("SELECT * FROM BundlingUsers ORDER BY ID");
    Result result{.userCount = static_cast<int>(users.size())};
    // Alone, the flag stays set, so the change is stamped once another user registers.
    if (result.userCount <= 1)
        return result;
    if (changedForOthers) {
        job.Execute("UPDATE BundlingUsers SET Changed=? WHERE ID=?", {now, ownRow_});
        changedForOthers = false;
    }
    for (const Row& user : users) {
        const int id = user[BundlingUsers::ID];
        if (id == ownRow_)
            continue;
        const Value& changed = user.Get(BundlingUsers::Changed);
        const auto seen = seen_.find(id);
        // A row met for the first time asks for a reload only if it already has a stamp.
        if (seen == seen_.end() ? !changed.IsNull() : seen->second != changed)
            result.reload = true;
        seen_[id] = changed;
    }
    return result;
}

}  // namespace korvel
