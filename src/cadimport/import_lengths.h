// What the readers share of lengths and files.
#pragma once

#include <QString>

#include "tessellib/fraction_mode.h"

namespace korvel {

class DataSet;
class ImportHost;

/// Feet and inches of a metric length, with twelve inches carried into a foot.
void SetFeetInchesOfMm(DataSet& rows, int millimetres, FractionMode mode);

/// Tells the user when the source is gone; false then.
bool SourceFound(ImportHost& host, const QString& path);

}  // namespace korvel
