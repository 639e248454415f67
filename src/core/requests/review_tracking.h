// Asks for the window that shows where a job's bundles were scanned.
#pragma once

namespace korvel {

class DataSet;

/// The tables are those that `BitRipLoadProject` filled, and stay the caller's.
struct ReviewBitRipProject {
    using Result = void;  ///< The window is modeless, and there is only one.

    DataSet& projects;
    DataSet& labels;
};

/// The tables of the review are going: the window that shows them closes.
struct CloseBitRipProjectReview {
    using Result = void;
};

}  // namespace korvel
