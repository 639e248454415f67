// The folder of a job as other computers reach it, which the scheduler and the job log open it from.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct Context;

enum class FolderUser { Scheduler, JobLog };

inline constexpr int kFileFolderLength = 100;

/// May search for this computer's network name, and ask for it once in a run. Empty when that finds none;
/// nothing when the entry is to keep the folder that it has.
std::optional<QString> NetworkFileFolder(const Context& context, const QString& jobFolder, const QString& fileName,
                                         FolderUser user);

}  // namespace korvel
