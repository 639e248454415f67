// What one run of the fabrication report is asked to print, and where to.
#pragma once

#include <QString>

#include "reports/fab/cut_lists.h"

namespace korvel {

struct FabReportRequest {
    CutListChoices cutLists;
    bool cutlistBarcodes = true;        ///< A barcode of each piece's label.
    bool cutlistJobNoBarcodes = false;  ///< And one of the job number in each page's header.
    bool groupByColor = false;
    QString jobNumber;
    QString pdfPath;  ///< Empty for the printer or the preview.
    bool printDirect = false;
};

}  // namespace korvel
