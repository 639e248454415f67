// Short pieces that come from stock: a label for each, without stock lengths, racks or reminders.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

void WriteVorletLabels(LabelRun& run, const Rows& lines);
void WriteNippleLabels(LabelRun& run, const Rows& lines);
void WriteGxGNippleLabels(LabelRun& run, const Rows& lines);

}  // namespace korvel
