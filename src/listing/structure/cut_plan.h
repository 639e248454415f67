// Where a long pipe is cut, and what its pieces are called. All lengths are inches.
#pragma once

#include <QString>
#include <vector>

namespace korvel {

struct OutletPlace {
    double position = 0;   ///< From the start of the pipe.
    double clearance = 0;  ///< How far a cut must stay from it.
};

/// The positions of the cuts, in order. No piece is longer than `longest`.
std::vector<double> PlanCuts(double length, double longest, const std::vector<OutletPlace>& outlets);

enum class CutLabels {
    Same,
    Next,               ///< A12, A13, A14
    DotNumbers,         ///< A12.1, A12.2; and A12.3 goes on with A12.4
    DotNumbersAlways,   ///< A12.3 gives A12.3.1
    Letters,            ///< A12A, A12B
    LettersFromSecond,  ///< A12, A12A
    DotLetters,         ///< A12.A, A12.B
};

std::vector<QString> LabelsOfPieces(const QString& label, int count, CutLabels style);

}  // namespace korvel
