// What lookups and outputs need to know of the job being worked on. A listing publishes it when it becomes active.
#pragma once

#include <QString>

namespace korvel {

/// The pipe size at which mains begin, for a job whose header names none.
inline constexpr char kDefaultWeldSize[] = "2.5";

/// The summaries that a job's System table keeps of its lines' problems.
struct JobBadFlags {
    bool badItemsFound = false;
    bool badAbbrEndopsFound = false;
    bool badBranchItemsFound = false;
    bool badOutletsFound = false;
    bool badBranchOutletsFound = false;

    bool operator==(const JobBadFlags&) const = default;
};

struct CurrentJob {
    // The job being opened, or last opened.
    QString jobFolder;
    QString jobFileName;

    // From its header.
    QString jobWeldSize = kDefaultWeldSize;  ///< Pipe of this size and larger is main pipe.
    bool jobImportNip = false;
    bool jobUseSch80Nip = false;
    bool jobGlvNip = false;
    bool jobHangerAsLoose = false;
    bool jobHangerAsLooseFullRod = false;  ///< Only together with `jobHangerAsLoose`.
    bool overrideNoScrap = false;
    bool nationalQuoteFlag = false;
    JobBadFlags jobBadFlags;

    // From its branch.
    QString currentWarehouse;
    int currentBranchIndex = 0;  ///< The branch's SortOrder.
    bool minWeld6 = false;       ///< No outlet within six inches of a pipe end.
    bool warehouseUseNIPG = false;
    float currentPlasticFittingLength = 0;
    QString mailSendTo;
    QString mailSendToCC;
};

}  // namespace korvel
