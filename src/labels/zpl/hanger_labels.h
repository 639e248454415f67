// Hangers, rods and assemblies are bagged by the line they belong to; a bag's label is a table of its items.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

void WriteHangerAssemblyLabels(LabelRun& run, const Rows& items);

}  // namespace korvel
