// Asks for the window "XLS ISO Export", which writes a job's ISO cover sheet as a workbook.
#pragma once

#include <QString>

namespace korvel {

class DataSet;

struct JobIsoSheetRequest {
    using Result = void;  ///< The window is modal.

    QString workbookName;   ///< Where the sheet goes, in stored form
    const DataSet& header;  ///< The job's JobHeader and JobOther rows
    const DataSet& other;
};

}  // namespace korvel
