// What a header must pass before it closes, and what follows from it.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class HeaderJob;

enum class HeaderField {
    ProjectName,
    Warehouse,
    JobNumber,
    LooseWarehouse,
    Zip,
    ListEnd,
    ListEnd2,
    CheckEnd,
    CheckEnd2
};

/// Saves, checks and asks. Answers the field that the user must put right, or nothing when the header may close.
std::optional<HeaderField> CloseHeader(HeaderJob& job);

/// The labels carry the branch's company name, unless the user chose another for this job.
QString LabelCompanyToKeep(const QString& job, const QString& branch, bool followedBranch);

}  // namespace korvel
