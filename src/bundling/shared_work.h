// Several users bundling one job: each window stamps its BundlingUsers row when it changed pieces, and reads the
// table again when another user's stamp moved.
#pragma once

#include <map>

#include "platform/db/value.h"

namespace korvel {

class Connection;

class ChangePoll {
public:
    explicit ChangePoll(int ownRow) : ownRow_(ownRow) {}

    struct Result {
        int userCount = 0;
        bool reload = false;  ///< Another user changed pieces since the last look.
    };

    /// With other users registered, stamps this window's row with `now` when `changedForOthers` (and clears it).
    /// Each other row's stamp is remembered, so a stamp that moves either way is noticed, whatever its computer's
    /// clock says. Throws when the table cannot be read; the next poll then tries again.
    Result Poll(Connection& job, bool& changedForOthers, const DateTime& now);

private:
    int ownRow_;
    std::map<int, Value> seen_;
};

}  // namespace korvel
