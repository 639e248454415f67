// What one run of the fabrication report is asked to print, and where to.
#pragma once

#include <QString>

#include "reports/fab/metric_line.h"
#include "reports/fab/sections.h"

namespace korvel {

struct FabReportRequest {
    SectionChoices sections;
    bool cutlistBarcodes = true;        ///< A barcode of each piece's label.
    bool cutlistJobNoBarcodes = false;  ///< And one of the job number in each page's header.
    bool groupByColor = false;
    MetricUnits metric;  ///< Each row gets a second line with its metric size or length.
    QString jobNumber;
    QString jobFileName;      ///< With its extension, without its folder.
    bool trackPages = false;  ///< Each printed piece keeps the number of its page.
    bool pipeEachPage = false;
    QString pdfPath;  ///< Empty for the printer or the preview.
    bool printDirect = false;
    bool leftToRight = true;  ///< Sketches and dimensions; never with reversed welds.
    bool reverseWelds = false;
    bool showMTSize = false;  ///< A mechanical tee's own size, not its hole's.
    bool looseEntryOrder = false;
    bool nipple6Separate = false;  ///< Threaded nipples of six inches or less in a list of their own.
    bool paperworkBoxes = false;
};

}  // namespace korvel
