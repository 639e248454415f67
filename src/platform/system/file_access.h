// Who may use a file on a folder that a branch shares.
#pragma once

#include <QString>

namespace korvel {

/// `localTo` gets the group and the permissions of `localFrom`, and stays writable for its owner; nothing when
/// `localFrom` is gone. `PendingFile` does this for a file that it replaces; this is for one that takes the place of
/// another under a new name, or comes back to where it was.
void InheritAccess(const QString& localFrom, const QString& localTo);

}  // namespace korvel
