// The window that sets the two backup folders for jobs.
#pragma once

namespace korvel {

struct Context;

/// "Backup Folders for jobs".
void ShowBackupFolders(const Context& context);

}  // namespace korvel
