// Asks for the name of a job to add to the file list, or for several existing jobs.
#pragma once

#include <QStringList>
#include <optional>

namespace korvel {

struct ChosenJobFiles {
    QString folder;
    QStringList fileNames;     ///< A single job need not exist yet.
    bool restructure = false;  ///< Update its structure when it is opened.
};

struct ChooseJobFiles {
    using Result = std::optional<ChosenJobFiles>;

    bool includeMode = false;  ///< Any number of existing jobs.
};

}  // namespace korvel
