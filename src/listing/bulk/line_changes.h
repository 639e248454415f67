// Giving many lines another value, finish, label, pipe code or rod length. Each is one command.
#pragma once

#include <array>
#include <optional>

#include "listing/job/change_set.h"
#include "listing/structure/bulk_frame.h"
#include "platform/db/column.h"

namespace korvel {

class Row;

/// It has no pipe, and is not made on to one.
bool IsLooseItem(const Row& line);

struct FieldChange {
    ColumnName column;
    LineColumn kind;
    QString value;
    /// With a new abbreviation: its sizes. An empty one keeps the line's own.
    std::optional<std::array<QString, 4>> sizes = {};
};
void ChangeField(JobSession& job, const Scope& scope, const FieldChange& change);

struct FinishChange {
    QString from;
    QString to;
    bool includeLoose = true;
};
void ChangeFinish(JobSession& job, const Scope& scope, const FinishChange& change);

/// Every label loses the part from its last blank on.
void ShortenLabels(JobSession& job, const Scope& scope, bool includeLoose);

/// Gives the lines of `pipeSize` ("All" for any) the branch's pipe for their customer's code, or none.
void SetItemizedPipeCodes(JobSession& job, const Scope& scope, const QString& pipeSize);

struct RodChange {
    QString abbr;
    QString ringSize;
    double addedInches = 0;  ///< Negative to shorten. A rod of which nothing would be left is not changed.
};
/// Returns the number of lines changed.
int ChangeHangerRodLength(JobSession& job, const Scope& scope, const RodChange& change);

/// "Completed.  3 changed."
QString ChangedText(int count);
/// Runs `rule` on each line in scope as one command, and shows and returns the sum of what it says it changed.
int CountChanges(JobSession& job, const Scope& scope, const QString& title, const char* who, const QString& doing,
                 const std::function<int()>& rule);

}  // namespace korvel
