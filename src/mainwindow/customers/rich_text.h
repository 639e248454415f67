// Names that old versions stored as rich text.
#pragma once

#include <QString>

namespace korvel {

/// The text without its formatting, paragraphs ending in CR LF. Anything but rich text is returned as it is.
QString RichTextToPlain(const QString& text);

}  // namespace korvel
