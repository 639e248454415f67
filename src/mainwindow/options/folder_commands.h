// The commands that choose where the user's files are.
#pragma once

namespace korvel {

class FileList;
struct Context;

void ChooseNewJobsFolder(const Context& context, FileList& list);
/// Takes back what the last customer put in its place.
void RestoreNewJobsFolder(const Context& context);
void ChooseOptFolder(const Context& context);

}  // namespace korvel
