// Asks for the job's header pages inside another report, as the fabrication report begins with them.
#pragma once

#include <QString>

namespace korvel {

class Connection;
class Report;

struct PrintHeaderPages {
    using Result = void;

    Report& report;
    Connection& job;
    QString jobName;  ///< The file's, without its extension.
    bool paperworkBoxes = false;
};

}  // namespace korvel
