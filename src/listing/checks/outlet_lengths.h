// The four forms of an outlet's distance (cut and centre to centre, imperial and metric), and texts made of them.
#pragma once

#include <QString>

#include "data/cutting/running_lengths.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class JobSession;
class Row;

/// Derives the other three forms from the one that the user enters. `takeout` is that of the line's fitting.
void SyncOutletLengths(const JobSession& job, Row& outlet, double takeout);

inline constexpr char kDuplicateOrien[] = "Duplicate Orien";

}  // namespace korvel
