#include "app/windows.h"

#include "core/context.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"

namespace korvel {

void ProvideWindows(const Context& context) {
    context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
}

}  // namespace korvel
