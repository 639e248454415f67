// The customer whose jobs the main window lists.
#pragma once

namespace korvel {

struct CurrentCustomer {
    int currentCustID = -1;
    int currentFileID = -1;  ///< The current row of the file list.
    bool typicalLabor = false;
    bool specialAlternateNumbers = false;
    bool custSimplePipeMode = false;  ///< Pipe is chosen and printed by the customer's pipe codes.
};

}  // namespace korvel
