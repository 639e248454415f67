// The shop's size code of a nominal size as the design program writes it: "2.0" is "2", "1.25" is "1.2".
#pragma once

#include <QString>

namespace korvel {

/// Stored translation rows hold "0.88" for 0.875 with its leading zero, so that stays.
QString TylSizeCode(const QString& size);

/// Sizes above 24 are millimetres: the whole file is metric.
bool IsMetricSize(const QString& size);

}  // namespace korvel
