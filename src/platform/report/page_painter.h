// Paints a report's page. The PDF, the printer and the preview all go through here, so they cannot differ.
#pragma once

#include "platform/report/document.h"

class QPainter;

namespace korvel {

/// With the page's top left corner at the painter's origin.
void PaintPage(QPainter& painter, const ReportPage& page, double dotsPerInch);

}  // namespace korvel
