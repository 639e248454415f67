// Rows lifted out of a job, to be copied into it or into another. The job itself is never written to.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class JobSession;

/// It outlives its job, whose window may close while the user is asked what to do.
struct Clipping {
    Rows groups = {};
    Rows lines = {};
    Rows outlets = {};
    bool metric = false;  ///< The lengths were entered in millimetres.
};

Clipping ClipLines(const JobSession& job, const std::vector<int>& lineIds);
Clipping ClipPipeGroup(const JobSession& job, int pipeId);

/// Appends the lines and their outlets unchecked, and returns the new `ID`s in the same order. `adjust` gives each
/// copy its group. A copy is combined only with other copies.
std::vector<int> PasteLines(JobSession& job, const Clipping& clipping, const std::function<void(Row&)>& adjust);

}  // namespace korvel
