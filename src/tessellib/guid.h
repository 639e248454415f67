// Identifiers that no other computer will ever make.
#pragma once

#include <QUuid>

namespace korvel {

struct TGuidEx {
    static QUuid NewGuid() { return QUuid::createUuid(); }
    /// 36 characters in upper case, without braces.
    static QString GuidToText(const QUuid& guid) { return guid.toString(QUuid::WithoutBraces).toUpper(); }
};

}  // namespace korvel
