// Asks for the view in which the user adjusts the labour rows of the work table before an export reads them.
#pragma once

namespace korvel {

/// Modal. The rows are those of the user's "ITF.mdb"; what is changed or deleted there is what the export reads.
struct ReviewWorkLabor {
    using Result = void;
};

}  // namespace korvel
