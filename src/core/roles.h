// What the user is allowed to do.
#pragma once

namespace korvel {

struct Roles {
    bool adminMode = false;
    bool managerMode = false;  ///< Never together with `adminMode`.
    bool branchUserMode = false;

    bool velmostAllowed = false;  ///< The quote tracking database.
    bool rezUreAllowed = false;   ///< The job log.

    /// False for a plain user, who is usually a customer listing a job for the shop.
    bool HasRole() const { return adminMode || managerMode || branchUserMode; }
};

}  // namespace korvel
