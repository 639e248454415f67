// What is known of an open job as a whole, and which kind of work is running on it. Hold a mode with `Scoped`.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct JobMarks {
    // As the job was found when it was opened.
    int jobUpdateVersion = 0;
    int jobAdminVersion = 0;
    bool sortAlphaFirst = false;
    bool hlfImport = false;
    bool resynched = false;   ///< Since it was opened.
    bool openHeader = false;  ///< The header must be shown after the load.

    // From its header.
    int branchIndex = 0;  ///< The `SortOrder` of the warehouse's branch; 0 for none.
    int looseBranchIndex = 0;
    int limitBranchIndex = 0;  ///< The branch that the item selection is limited to; 0 for no limit.
    int fabId = 0;
    bool branchUnmapped = false;
    bool useLooseWarehouse = false;
    bool glvNip = false;
    QString jobNumberText;
    bool specialAlternates = false;  ///< Its customer orders under part names of its own.

    // Two listings side by side may differ in these.
    bool limitMaterial = true;             ///< "Limit material choices", as checked; change it by `SetLimitMaterial`.
    bool metric = false;                   ///< "Metric Unit Input"
    bool lengthsCC = false;                ///< "Lengths are Center to Center"
    bool showInternalPipeCodes = false;    ///< Each line shows its own pipe.
    bool showPGAbbrCust = false;           ///< The groups show the customer's pipe codes.
    bool custSimplifiedPipeCodes = false;  ///< A customer picked one of those; the job is told at closing.

    // Work that is owed.
    bool syncPending = false;
    bool materialChanged = false;
    bool resynchOnActivation = false;
    bool jobEdited = false;
    bool checkTracking = false;      ///< Label tracking and bundling are out of date.
    bool internalSetNeeded = false;  ///< The lines' internal values are out of date.
    bool jobNameChanged = false;

    // Work that is running.
    bool loadingJob = false;  ///< Until the job is open and in step: each line keeps its own `CCinput`.
    bool closing = false;
    bool structuralEdit = false;
    bool resynchRunning = false;
    bool suspendRecordChecks = false;  ///< Pipe groups and lines are posted as they stand.
    bool suspendOutletChecks = false;
    bool batchUpdate = false;           ///< A command is posting, not the user.
    bool batchRepost = false;           ///< Lines are posted without taking over their group's pipe.
    bool captureEnteredValues = false;  ///< The first opening of a job that another program made.
    bool syncMetricSizes = false;       ///< Metric columns follow the imperial ones.
    bool syncImperialSizes = false;
    bool cuttingPipe = false;
    bool skipSaveViewState = false;
    std::optional<bool> forcedLengthCC;  ///< Cutting pipe says itself which of the two lengths counts.
    int hangerCombineWarnCount = 0;      ///< A batch warns once.
};

}  // namespace korvel
