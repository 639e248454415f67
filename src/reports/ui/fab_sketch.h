// Puts the strokes of a pipe sketch on the page.
#pragma once

#include <QStringList>

#include "reports/fab/sketch_layout.h"
#include "reports/fab/sketch_shapes.h"

namespace korvel {

class Report;

/// A stroke without a pen of its own takes the report's.
void DrawStrokes(Report& report, const SketchStrokes& strokes);

/// Widths as the report's Arial prints them.
double SketchTextWidth(const QString& text, double points, bool bold);
/// The whole sketch; the report's pen and font are as they were afterwards.
void DrawSketchLayout(Report& report, const SketchLayout& layout);

/// The words beside an end fitting, at ten points, under one another from the base line: two lines a unit of
/// eight apart, or three from four units above it.
void PrintFittingLabel(Report& report, const QStringList& lines, double x, double baseY);

}  // namespace korvel
