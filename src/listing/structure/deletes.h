// Deleting lines, outlets and pipe groups. Each asks first, is one command, and answers whether it deleted.
#pragma once

#include <vector>

namespace korvel {

class JobSession;

/// The selected lines when there are several, else the current line.
bool DelLine(JobSession& job, const std::vector<int>& selectedIds = {});
bool DelOutlet(JobSession& job);
bool DelPipeGroup(JobSession& job);

/// Without a question: removes lines with their outlets, detaches what was combined with them, and brings their
/// groups' counts and labels up to date. An `ID` that is gone is skipped.
void DeleteLines(JobSession& job, const std::vector<int>& lineIds);

}  // namespace korvel
