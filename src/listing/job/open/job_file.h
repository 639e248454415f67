// The first half of opening a job: reaching its file, and judging it by its version stamps.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class TModDB;

/// As the job was found, before any upgrade. What an old job lacks is 0.
struct JobStamps {
    int updateVersion = 0;
    int versionReSynch = 0;
    int adminVersion = 0;
    bool sortAlphaFirst = false;
    bool newCadJob = false;
    bool checkCustomerId = true;
    bool syncNeeded = false;
};

/// Converts, repairs or upgrades the file as needed. Nothing when it cannot be opened; the user has been told why.
std::optional<JobStamps> PrepareJobFile(const TModDB& db, const QString& path);

}  // namespace korvel
