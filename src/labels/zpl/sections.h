// The order of the roll: which sections a run writes, and what stands between them.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// Where the branch's welders cannot reach near a pipe's end, the pipes with outlets there come last, apart.
bool HasNearEndWelds(const TModDB& db, Connection& job, int branch, bool weldLabels);

/// The coupon labels that the run writes: none for a job without outlets.
int CouponsWanted(const LabelRun& run);

/// The saw's file, if it is wanted, and then every chosen section and the closing label.
void WriteSections(LabelRun& run, const QString& sawFile);

}  // namespace korvel
