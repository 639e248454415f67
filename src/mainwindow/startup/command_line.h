// What the program was started to do.
#pragma once

#include <QStringList>

namespace korvel {

struct Context;

struct StartRequest {
    QString jobPath;  ///< To be opened once the databases are; empty when none was named.
    QString rezUreJobID;
    QString bundlingKeyword;  ///< The scheduler's section, from the tenth character of the first argument.
    QString schedulerPeer;    ///< The scheduler's socket, from the second argument.
    int bundlingLeft = 0;
    int schedulerKey = 0;
    int sectionId = 0;
    bool outOfDate = false;  ///< The calling program speaks a newer command line. The user has been told.
};

/// Also sets the run's mode, and names it on the splash.
StartRequest ReadCommandLine(const Context& context, const QStringList& arguments);

}  // namespace korvel
