// What the readers share of lengths and files.
#pragma once

#include <QStringList>

#include "tessellib/fraction_mode.h"

namespace korvel {

class DataSet;
class ImportHost;

/// Feet and inches of a metric length, with twelve inches carried into a foot.
void SetFeetInchesOfMm(DataSet& rows, int millimetres, FractionMode mode);

/// Tells the user when the source is gone; false then.
bool SourceFound(ImportHost& host, const QString& path);

/// Tells the user that the source stops short of its end, at the line given (from 1), and is not taken.
void TellCutShort(ImportHost& host, const QString& path, qsizetype line);

/// The number of the last line that holds anything, from 1; 0 for a file of blank lines.
qsizetype LastLineNumber(const QStringList& lines);

}  // namespace korvel
