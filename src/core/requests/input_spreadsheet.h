// Asks for the window "Spreadsheet view of Input data", which writes the job's lines as they were entered into a
// workbook and opens it in the spreadsheet program.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class DataSet;

struct ViewInputSpreadsheet {
    using Result = void;  ///< Modal.

    const DataSet& header;  ///< The job's JobHeader and JobOther
    const DataSet& other;
    Connection& job;         ///< The window reads the lines through the listing's own connection,
    const DataSet& outlets;  ///< and the outlets from the listing's dataset.
    QString jobPath;         ///< The workbook is named after it
};

}  // namespace korvel
