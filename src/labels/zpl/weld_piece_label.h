// The label of one weld or main pipe, with the outlet, hand-tight and combine labels that follow it.
#pragma once

#include "labels/zpl/fitting_labels.h"
#include "labels/zpl/outlet_labels.h"

namespace korvel {

/// Takes the piece from the stock account.
void WriteWeldPiece(LabelRun& run, const Row& piece, OutletRows outlets, const CombinedFittings& links);

}  // namespace korvel
