// Asks for the window "XLS Transfer", which writes a job's header values into a row of its branch's workbook.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class DataSet;

struct TransferToSpreadsheet {
    /// Modal; the window is gone when it returns.
    struct Result {
        bool problem = true;  ///< The row was not written: a check refused, the workbook failed, or the user closed
    };

    enum class Start {
        ShowWindow,  ///< The user looks at the values and presses Transfer.
        Transfer,    ///< Transfers at once, and shows the window only when that did not succeed.
    };

    /// The job's JobHeader and JobOther. Without a header the window only edits where the values go.
    DataSet* header = nullptr;
    DataSet* other = nullptr;
    QString warehouse;  ///< Whose workbook; the first location when it has none of its own
    Start start = Start::ShowWindow;
    /// With `Start::Transfer`, runs before the window is shown for a transfer that did not succeed.
    std::function<void()> beforeReview = {};
};

}  // namespace korvel
