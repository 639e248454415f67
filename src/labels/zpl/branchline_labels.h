// Branch-line pipe: a label for each piece, between the dividers for racks, colours and stock lengths.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

void WriteBranchlineLabels(LabelRun& run, const Rows& lines);

}  // namespace korvel
