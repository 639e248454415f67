// The fixed-width codes that label files and barcodes carry: positions, sizes, items and NAP outlets.
#pragma once

#include <QPoint>
#include <QStringList>
#include <optional>

#include "platform/db/value.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

/// "x,y" in dots, moved by the user's label adjustment but never off the label.
QString OffsetPointText(int x, int y, QPoint labelOffset);
QString PointText3(int a, int b, int c);

/// For the number 3 and the size "1.25" these give the texts shown.
QString QuarterCode(const QString& size);                      ///< "011"
QString TagNumberText(const QString& size);                    ///< "01.25"
QString TagCodeText(int number, const QString& size);          ///< "03.01.25D"
QString PrefixedCode(int number, const QString& size);         ///< "03011"
QString ItemCodeText(int number, const QString& size);         ///< "03011000"
QString ItemCodeTextDecimal(int number, const QString& size);  ///< "030101"

/// One digit each; "0" for a size that has none.
QString QuarterSizeText(const Value& size);
QString ThreadSizeForPipe(const Value& size);
QString GrooveSizeForPipe(const Value& size);

/// Pipe that the catalogue calls both thin-wall and schedule 80 is `Thin`.
enum class PipeWall { Schedule80 = 0, Thin = 1, Standard = 2 };
QString PipeSizeWallCode(const Value& pipeSize, PipeWall wall);

struct NapOutlet {
    QString position;  ///< Feet and inches, or millimetres.
    QString size;
    QString abbr;
    QString orientation;
    bool swapSides = false;                   ///< The piece runs the other way, so orientations 2 and 4 change places.
    std::optional<QString> mechTeeHole = {};  ///< For a mechanical tee only: its hole size on this pipe.
};

/// The outlet code of one piece.
struct NapCode {
    QString outletCode;
    QStringList outletLines;
    QStringList warnings;
};

/// Adds the outlet's eight digits, a line that explains them, and a warning for each that the standard lacks.
void CheckOutletSize(NapCode& nap, const NapOutlet& outlet, FractionMode mode);

}  // namespace korvel
