// Asks the listing's rules, without their window, to bring a job that bundling opens up to date.
#pragma once

#include <QString>

namespace korvel {

/// The job must not be open. With `upgrade` it is first carried over into the current structure; either way it is
/// then opened as the listing opens it and resynchronised, and closed again. False, with the user told, when it
/// could not be; the job is then as it was.
struct BringJobUpToDate {
    using Result = bool;

    QString path;
    bool upgrade = false;
};

}  // namespace korvel
