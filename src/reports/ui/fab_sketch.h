// Puts the strokes of a pipe sketch on the page.
#pragma once

#include <QStringList>

#include "reports/fab/sketch_shapes.h"

namespace korvel {

class Report;

/// A stroke without a pen of its own takes the report's.
void DrawStrokes(Report& report, const SketchStrokes& strokes);

/// The words beside an end fitting, at ten points, under one another from the base line: two lines a unit of
/// eight apart, or three from four units above it.
void PrintFittingLabel(Report& report, const QStringList& lines, double x, double baseY);

}  // namespace korvel
