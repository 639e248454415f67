// Asks the fabrication report for the saw operator's cut lists, which the labels window prints before the labels.
#pragma once

#include <QString>

namespace korvel {

class Connection;

/// The job's internal values must be up to date. A run that prints only cut lists leaves the job's page marks.
struct PrintFabCutLists {
    using Result = bool;  ///< Something came out.

    Connection& job;
    bool lines = false;
    bool weldsAndMains = false;
    bool combineWeldMain = false;
    bool barcodes = true;
    bool jobNumberBarcodes = false;
    bool groupByColor = false;
    QString jobNumber;
    QString pdfPath;  ///< Empty for the printer.
};

}  // namespace korvel
