// Extra copies of a job in up to two folders of the user's choice.
#pragma once

#include <QString>
#include <vector>

namespace korvel {

class FileList;
class Prompts;
struct BackupPreferences;
struct Context;
struct JobDesk;

bool HasBackupFolder(const BackupPreferences& backup);
/// Finds or makes the folder, or tells the user that it cannot.
bool ForceBackupFolder(Prompts& prompts, const QString& folder);

/// True when every folder in use has a complete new copy. The user has been told of a copy that failed.
bool BackupJob(const Context& context, FileList& list, const QString& path);
/// The automatic backup of a job that was just closed: when it changed, or a folder has no copy of it yet.
void BackupClosedJob(const Context& context, FileList& list, const QString& path, bool changed);
/// "Backup highlighted job(s)".
void BackupSelectedJobs(JobDesk& desk, const std::vector<int>& fileIDs);

}  // namespace korvel
