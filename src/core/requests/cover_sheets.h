// Asks for the cover sheet that goes on top of a job's paperwork, and for the letter about a hybrid system's
// materials.
#pragma once

#include <QDate>
#include <QString>

namespace korvel {

/// Modeless; one for the whole program. It reads the customer chosen in the main window and the listings open.
struct OpenCoverSheet {
    using Result = void;
};

/// Modal. Answers the hybrid type chosen: 0 is Lubrizol, 1 Spears.
struct OpenHybridLetter {
    using Result = int;

    QString jobPath;
    QString companyName;
    QString projectName;
    QString address;
    QString projectNumber;
    QString poNumber;
    QDate dateRequired;
    int hybridType = 0;
};

}  // namespace korvel
