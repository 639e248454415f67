// Asks for a text to be put on the desktop's clipboard, for whoever pastes it next.
#pragma once

#include <QString>

namespace korvel {

struct CopyToClipboard {
    using Result = void;

    QString text;
};

}  // namespace korvel
