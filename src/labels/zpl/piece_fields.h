// What the label of any piece of pipe says: its name, its pipe, the length to cut and the direction to measure in.
#pragma once

#include "labels/zpl/label_run.h"

namespace korvel {

/// From which end a piece's outlets are measured.
struct Direction {
    bool arrowPointsRight = false;
    bool arrowRightChosen = false;  ///< The side from which orientations are named.
    bool reverseDims = false;       ///< Positions count from the far end.
    bool turned = false;            ///< The piece goes into the welder the other way round.
};

/// Translated.
QString FinishText(const LabelRun& run, const Row& piece);
/// The same, but empty for the finish that goes without saying.
QString ShownFinishText(const LabelRun& run, const Row& piece);
QString PipeLabelDesc(const LabelRun& run, const Row& piece);
/// "(12A)"
QString NameText(const Row& piece);
QString LengthCode(const Row& piece, bool codedFraction);
/// Of `Feet` and `sInch`.
float CutInches(const LabelRun& run, const Row& piece);

/// Starts the label: header, name, pipe and cut length.
void StartPiece(LabelRun& run, const Row& piece, const QString& pipe, const QString& finish,
                const Direction& direction = {});
/// The same for the simple file.
void WritePieceText(LabelRun& run, const Row& piece, const QString& pipe, const QString& finish,
                    const Direction& direction = {});
/// The footer and length barcode of a branch line or nipple.
void FinishLinePiece(LabelRun& run, const Row& piece);

/// The arrow in the corner of an outlet label.
void WriteSmallArrow(LabelRun& run, const Direction& direction);
/// "---->"
QString ArrowShape(const Direction& direction);

}  // namespace korvel
