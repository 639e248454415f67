// Asks the main window to watch for a window that prints and does not come up: a default printer that is away can
// hold one back without a word, and the user is then told where to look.
#pragma once

#include "core/window_directory.h"

namespace korvel {

/// The window that is made next clears `RunFlags::printerCheckPending` once it is made.
struct ArmPrinterCheck {
    using Result = void;
};

inline void ArmPrinterCheckBefore(const WindowDirectory& windows) {
    if (windows.Offers<ArmPrinterCheck>())
        windows.Open(ArmPrinterCheck{});
}

}  // namespace korvel
