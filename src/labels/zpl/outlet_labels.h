// A weld pipe's outlets, listed on labels of their own and coded for the outlet welder.
#pragma once

#include <span>

#include "labels/zpl/piece_fields.h"

namespace korvel {

using OutletRows = std::span<const Row* const>;

enum class OutletWalk {
    NapCodes,  ///< Only the barcodes. The first goes on the pipe's label, which is still open and is then ended.
    Details,
};

void WriteOutletLabels(LabelRun& run, const Row& piece, OutletRows outlets, const Direction& direction,
                       OutletWalk walk);

}  // namespace korvel
