#include "core/ui/color_scheme.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/preferences.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

// The percentage says by how much the screen enlarges things, so the windows shrink by as much.
double ScaleOf(const Preferences& preferences) {
    if (!preferences.scaleScreensOn || preferences.screenScalePercent <= 0)
        return 1;
    return std::clamp(100.0 / preferences.screenScalePercent, 0.5, 3.0);
}

}  // namespace

void ApplyColorScheme(const Context& context) {
    const Colors& colors = context.colors;
    ApplyTheme({.form = ColorFromStored(colors.form),
                .dropDown = ColorFromStored(colors.dropDown),
                .buttonDefault = ColorFromStored(colors.buttonDefault),
                .buttonNormal = ColorFromStored(colors.buttonNormal),
                .buttonHot = ColorFromStored(colors.buttonHot),
                .buttonPressed = ColorFromStored(colors.buttonPressed),
                .title = ColorFromStored(colors.titleBackground),
                .menu = ColorFromStored(colors.menuLblLeave),
                .lists = ColorFromStored(colors.listBox),
                .highlight = ColorFromStored(colors.legend.focusedRow.background),
                .highlightText = ColorFromStored(colors.legend.focusedRow.text),
                .scale = ScaleOf(context.preferences)});
}

}  // namespace korvel
