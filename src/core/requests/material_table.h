// Asks for the material table, from which items are added to an open job or dragged onto its lines.
#pragma once

#include <QString>
#include <vector>

#include "core/messages.h"

namespace korvel {

class Connection;

/// Modeless; there is one for the whole program. Its rows have a `ListNo`, and are dragged from the grid level
/// `kMaterialTableView`. "Add to Job" posts `ListingMessage::AddLineFromMaterialTable`.
struct OpenMaterialTable {
    using Result = void;

    int listingIndex = -1;
    QString warehouse = {};  ///< Whose stock is shown first.

    // The item to start on, or the nearest to it.
    QString abbr = {};
    QString size1 = {};
    QString size2 = {};
    QString size3 = {};
    QString size4 = {};
    QString finish = {};

    QString search = {};         ///< Words of a description.
    int qty = 0;                 ///< For the quantity box; 0 leaves it alone.
    bool onlyAvailable = false;  ///< Ticks "Show Only Available items".
    bool pickMode = false;
    bool dragToListing = true;
};

inline constexpr char kMaterialTableView[] = "tvBranchAssign";

/// Answered by the main window, in the order of opening.
struct ListOpenJobs {
    struct Job {
        int index = 0;
        QString fileName;
        Address<ListingMessage> listing;
        QString jobPath = {};
        Connection* openJob = nullptr;  ///< While the listing has the job open.
    };
    using Result = std::vector<Job>;
};

}  // namespace korvel
