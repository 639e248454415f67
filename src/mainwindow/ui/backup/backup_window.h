// The windows that set the backup folders for jobs, and the nightly ZIP backup.
#pragma once

namespace korvel {

struct Context;

/// "Backup Folders for jobs".
void ShowBackupFolders(const Context& context);
/// Answers whether the user wants a backup at once.
bool ShowNightlyBackup(const Context& context);

}  // namespace korvel
