// Whether a file with a job's name is a job at all, before anything is written to it.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// Another program's database, a catalogue, a text or a picture may carry a .job name, and a mailed job may carry
/// triggers that would run inside our commands. Such a file is refused, with a message that names it, and is left
/// as it was. True for a job of any age, also a damaged one (the repair judges that), and for a missing file.
bool IsOpenableJob(const Context& context, const QString& path);

/// Every change writes its journal beside the job, so a job in a folder that takes no new file cannot be worked on.
void TellFolderNotWritable(const Context& context, const QString& path);
/// The job's file itself may only be read by this user.
void TellJobReadOnly(const Context& context, const QString& path);

}  // namespace korvel
