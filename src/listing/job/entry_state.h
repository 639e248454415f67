// What the editors tell the checks, and the checks the idle work.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace korvel {

/// Which of a pipe group's problem flags must be gathered from its lines again.
struct RollUp {
    bool abbr = false;
    bool outlets = false;
    bool other = false;
    bool branch = false;
    bool length = false;
    bool qty = false;

    static constexpr RollUp All() { return {true, true, true, true, true, true}; }
    bool Any() const { return abbr || outlets || other || branch || length || qty; }
};

/// The far-end take-out last used, which the next line with the same ends is given.
struct PreviousTakeout {
    QString lineEndOp;
    QString abbrTakeoutType;
    QString takeoutType;
    QString takeoutSize;
};

/// Running dimensions that wait for a pause in fast weld entry. Outlet 0 is the whole line.
struct PendingOutletRun {
    int outletId = 0;
    int lineId = 0;

    bool operator==(const PendingOutletRun&) const = default;
};

struct EntryState {
    // From the editors. The next check lowers them.
    bool abbrValidated = false;      ///< The user typed or picked the abbreviation.
    bool pipeCodeValidated = false;  ///< The user picked the group's pipe.
    QString editedFieldName;         ///< The line field last typed into: "Feet", "sInch", "Size2".
    bool editorOpen = false;         ///< Nothing is posted under an open editor.
    bool zeroLenOK = false;          ///< The current line may carry outlets although it has no length.
    PreviousTakeout previous;

    // For the next idle moment.
    bool setPipeGroupFields = false;
    bool setLineFields = false;
    bool setOutletFields = false;
    bool setFirstLast = false;
    bool jumpToDesc = false;
    RollUp rollUp;
    std::set<int> problemPipeIds;  ///< Groups that `rollUp` concerns besides the current one.

    bool weldChecksDelayed = false;
    std::vector<PendingOutletRun> pendingOutletRuns;

    std::optional<QString> pickOpeningValue;  ///< What a group's column held when its pick list opened.
    std::weak_ptr<void> untoldFailure;        ///< Lives until the user has seen it.
};

}  // namespace korvel
