// The codes that the fabrication report prints beside a piece: for the outlet welder, where each outlet sits along
// the pipe, its size, kind and orientation, and optionally the pipe's diameter and length.
#pragma once

#include <QStringList>
#include <vector>

#include "platform/db/row.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class TModDB;
struct ReportOptions;

struct PieceCodeRules {
    bool qrCodes = false;     ///< Outlet codes as QR codes, else as barcodes.
    bool withLength = false;  ///< Only with QR codes.
    bool withDiameter = false;
    int outletsPerCode = 5;
    int branchLineOutlets = 15;  ///< The room for outlets that a branch line's code leaves empty before its length.
    bool limit10 = false;        ///< "Max 10 outlets"
    bool fromFarEnd = false;     ///< A piece whose first outlet is near its start may be coded from its far end.
    bool showQuarter = true;
    FractionMode fractionMode = FractionMode::Quarter;

    static PieceCodeRules Of(const ReportOptions& options, FractionMode mode);
};

struct PieceCode {
    QString caption;  ///< "Pipe" or "Outlets", to be translated.
    QString text;
};

/// The outlet codes of a welded piece or main, in the order printed. `outlets` are the piece's, in their order
/// along it. A branch line's code carries only its length.
std::vector<PieceCode> OutletCodesOf(const TModDB& db, const PieceCodeRules& rules, const Row& piece,
                                     const std::vector<const Row*>& outlets, bool branchLine);

}  // namespace korvel
