// Asks for the window "XLS Pipe Products Transfer", which writes a job of the order-list branch into the branch's
// workbook of pipe products.
#pragma once

namespace korvel {

class DataSet;

/// Modal. Tells the user, and shows nothing, when there is no column map to write by.
struct TransferPipeProducts {
    using Result = void;

    const DataSet& header;  ///< The job's JobHeader and JobOther, posted
    const DataSet& other;
};

}  // namespace korvel
