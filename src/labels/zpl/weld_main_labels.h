// One pass over weld or main pipe in cut order, with a label wherever a new stock length or colour begins.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// `pieces` is a work copy, with one row for each piece.
void WriteWeldMainLabels(LabelRun& run, const Rows& pieces);

}  // namespace korvel
