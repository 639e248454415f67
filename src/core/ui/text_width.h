// How much room a text takes on the screen.
#pragma once

#include <QFontMetrics>

namespace korvel {

/// In pixels.
inline int TextWidthInFont(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

}  // namespace korvel
