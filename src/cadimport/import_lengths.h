// What the readers share of lengths and files.
#pragma once

#include <QStringList>

#include "tessellib/fraction_mode.h"

namespace korvel {

class DataSet;
class Row;
class ImportHost;

/// Feet and inches of a metric length, with twelve inches carried into a foot.
void SetFeetInchesOfMm(DataSet& rows, int millimetres, FractionMode mode);

/// Where an outlet lies along its pipe, as the design program gives it: inches, and millimetres when the file
/// is metric (0 otherwise).
struct ImportedOutletPlace {
    float inches = 0;
    int millimetres = 0;
};

/// The outlet's distance from the one before it (from the pipe's start for the first), in Feet, sInch and
/// MetLen, as the tape reads both places. Gives the distance in inches.
float SetOutletSpacing(Row& outlet, ImportedOutletPlace place, ImportedOutletPlace previous, FractionMode mode);

/// Tells the user when the source is gone; false then.
bool SourceFound(ImportHost& host, const QString& path);

/// Tells the user that the source stops short of its end, at the line given (from 1), and is not taken.
void TellCutShort(ImportHost& host, const QString& path, qsizetype line);

/// Whether the text's last line is followed by a line break (blanks after it aside).
bool EndsOnLineBreak(const QString& text);

/// The number of the last line that holds anything, from 1; 0 for a file of blank lines.
qsizetype LastLineNumber(const QStringList& lines);

}  // namespace korvel
