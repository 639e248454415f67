// The material window as the tests open it.
#pragma once

#include <QApplication>
#include <stdexcept>

#include "catalogue/ui/material_window.h"
#include "core/context.h"
#include "core/requests/catalogue_windows.h"
#include "core/window_directory.h"
#include "kit/ui/driver.h"

namespace korvel {

/// Opens the material window by its command, as the main window's does, and puts it in front.
inline TfrmMatl& OpenMaterialWindow(const Context& context) {
    context.windows.Open(EditMaterialCatalogue{});
    Settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TfrmMatl*>(widget); window && window->isVisible()) {
            ShowActive(*window);
            return *window;
        }
    throw std::runtime_error("The material window is not shown");
}

}  // namespace korvel
