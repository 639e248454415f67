// Adding a weld outlet to a line.
#pragma once

#include "listing/structure/placement.h"

namespace korvel {

class JobSession;
class Row;

/// Adds an outlet to the current line, at the position of the one it follows, and makes it current.
/// Returns its `ID`; 0 when it was refused or failed, which the user has then been told.
int AddOutlet(JobSession& job, Placement placement);

/// Appends a copy of an outlet to a line and returns its `ID`. Throws when it cannot be stored.
int CopyOutletRecord(JobSession& job, int lineId, const Row& source);

}  // namespace korvel
