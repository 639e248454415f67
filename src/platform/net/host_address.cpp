/*
 * Accepts a text that matches the name pattern, or one that matches the IPv6 pattern and also
 * parses as a QHostAddress.
 */
#include "platform/net/host_address.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace korvel {

bool IsHostAddress(const QString& text) {
    static const QRegularExpression kName(R"(\A[A-Za-z0-9_][A-Za-z0-9_.-]{0,252}\z)");
    static const QRegularExpression kIpv6(R"(\A[0-9A-Fa-f:.]+(%\w+)?\z)");
    return kName.match(text).hasMatch() || (kIpv6.match(text).hasMatch() && !QHostAddress(text).isNull());
}

}  // namespace korvel
