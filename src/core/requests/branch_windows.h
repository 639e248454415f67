// Asks for the windows of the customers, the locations and the branches.
#pragma once

#include <QString>

namespace korvel {

/// Modal. It starts on `CurrentCustomer::currentCustID` and leaves the chosen customer there.
struct ChooseCustomer {
    using Result = void;
    /// The first customer of the installation, just made: the user is to give it the company's name.
    bool nameFirstCustomer = false;
};

enum class LocationColumns {
    ZazAdiziFolders,
    VelmostFolders,
    RezUreFolders,
    XLSParameters,
    CatalogueFolders,  ///< "Location settings in Matl.mdb": the scheduler folders of the catalogue's own branches.
};

/// Modal.
struct EditLocations {
    using Result = void;
    LocationColumns columns = LocationColumns::ZazAdiziFolders;
    QString pendingLocation = {};  ///< The warehouse to start on.
};

/// Modeless, as is the next; asking again brings the same window to the front.
struct EditBranches {
    using Result = void;
    bool warehouseInfoMode = false;
};

struct EditLocationFolders {
    using Result = void;
};

/// The material table, modeless, for editing what each branch has available.
struct EditBranchAvailability {
    using Result = void;
};

/// Modal.
struct EditZipCodes {
    using Result = void;
};

}  // namespace korvel
