// What a job's file may be called, and the files that go with it.
#pragma once

#include <QString>
#include <optional>

#include "core/job_file_names.h"
#include "core/local_copies.h"

namespace korvel {

class Prompts;
struct CopyResult;

/// Offers to call "A.B.job" "A.job", and renames the file. Nothing when it keeps its name.
std::optional<QString> RenameExtraPeriod(Prompts& prompts, const QString& folder, const QString& name);
/// The user has been told when it answers false.
bool RenameToCorrected(Prompts& prompts, const QString& folder, const QString& name, const QString& corrected);
/// Never replaces a file. After a failure the job is as it was.
bool RenameJobFile(const QString& path, const QString& newPath);

/// A job that is checked out will come back, so its name is not free.
bool JobNameTaken(const QString& path);

QString MarkerPath(const QString& jobPath);
QString CheckedOutPath(const QString& jobPath);
/// Left behind by installations that keep their jobs in Access format.
QString LockFilePath(const QString& jobPath);

/// "pat on SHOP-2"
QString UserIdentity();
/// For the folder chooser.
QString JobFileFilter(const QString& appTitle);

void TellJobMissing(Prompts& prompts, const QString& path);
/// Names what failed: `reason` is one of the texts below, or another of the caller's.
void TellJobNotCopied(Prompts& prompts, const QString& path, const QString& reason);
QString CopyFailureText(const CopyResult& copy);
/// Copies a job onto the path of its copy. A folder standing there is in the way, not a place to copy into.
CopyResult CopyJobFile(Prompts& prompts, const QString& source, const QString& copy);
/// Of the copy's place, where a checked-out job of that name would be copied back over it.
QString CheckedOutText(const QString& path);
/// True when there is no such file, or the user wants it replaced.
bool MayReplaceJob(Prompts& prompts, const QString& path);

}  // namespace korvel
