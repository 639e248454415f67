// Asks which customer a job is to be listed under.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct ChooseJobCustomer {
    using Result = std::optional<int>;  ///< The CustID. The customer listed now is the only one that is Selected.

    QString jobPath;
};

}  // namespace korvel
