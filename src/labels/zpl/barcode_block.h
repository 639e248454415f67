// The barcode from which the outlet welder (NAP) reads a pipe's outlets, or the saw a branch line's length.
#pragma once

#include "core/label_codes.h"
#include "labels/zpl/label_run.h"

namespace korvel {

inline constexpr Font kOutletFont{38, 47};
inline constexpr int kOutletFirstRowY = 95;
inline constexpr int kOutletRowStep = 43;

/// The outlets of one barcode.
struct NapGroup {
    NapCode code = {};
    int number = 1;  ///< Within its pipe.
    bool metric = false;
    bool hasOutlets = false;
};

int NapOutletsPerBarcode(const LabelRun& run);

/// Adds to the open label or, on small stock, starts the next. The caller ends it. An empty code writes nothing.
void WriteBarcodeBlock(LabelRun& run, const Row& piece, const NapGroup& group);
/// The QR code of a piece that has no outlets.
void WriteBarcodeBlock(LabelRun& run, const Row& piece);

}  // namespace korvel
