// The cover sheet of a job's paperwork, filled by hand or from the customer and the open job, and the letter
// about a hybrid system's materials.
#pragma once

namespace korvel {

class TModDB;

/// Provides `OpenCoverSheet` and `OpenHybridLetter`.
void ProvideCoverSheets(const TModDB& db);

}  // namespace korvel
