// Pipe sizes, which are short decimal texts (".7" is 3/4, "1.2" is 1 1/4), as fractions and as metric sizes.
#pragma once

#include "platform/db/value.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

/// "1.2" gives "32", and back. A word such as "BULL" stays, and "0" gives "".
QString VarInchSizeToMetric(const Value& size, FractionMode mode);
QString VarMetricSizeToInch(const Value& size, FractionMode mode);

/// A size below one inch as a fraction (".38" gives "3/8"), any other as a decimal.
QString SizeTextUsualForm(const QString& text, FractionMode mode);
/// "3/8" gives ".38".
QString FractionToDecimalText(const QString& text);

}  // namespace korvel
