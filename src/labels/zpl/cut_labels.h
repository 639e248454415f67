// What the chop saw's operator reads: a label for each cut, or the same facts on the label of the piece.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// None of these three is written in a reprint.
void WriteBeginCutLabel(LabelRun& run);
void WriteCutListLabels(LabelRun& run, const Rows& pieces);
void WriteCutCountLabel(LabelRun& run);

/// False for a combined fitting, and for whole lengths that ship loose.
bool IsCutFromStock(const LabelRun& run, const Row& line);
/// The saw may be too small for pipe over four inches.
bool FitsChopSaw(const LabelRun& run, const Row& piece);
/// Takes the piece from the stock and adds its cut to the open label. Returns the saw's code, if there is a cut.
QString WriteChopSawFields(LabelRun& run, const Row& piece);

}  // namespace korvel
