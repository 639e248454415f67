/*
 * Keeps the current `Theme` inside the installed `FlatStyle` and turns it into application-wide
 * palettes and a font. `ApplyTheme` stores the theme first, derives the palettes with `Blend`, and
 * asks the widgets to repaint. The widget helpers lay a widget's own colour or font over these,
 * and the stored-colour functions convert to and from plain integers.
 */
#include "platform/ui/theme.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

#include "platform/ui/flat_style.h"

namespace korvel {
namespace {

constexpr double kFontPixels = 13;
constexpr QColor kInk{36, 33, 31};

// The first call installs the style in place of whichever other one was there, and `QApplication`
// then owns it.
FlatStyle& InstalledStyle() {
    auto* style = dynamic_cast<FlatStyle*>(QApplication::style());
    if (!style) {
        style = new FlatStyle;
        QApplication::setStyle(style);
    }
    return *style;
}

QPalette PaletteOf(const Theme& theme) {
    // A touch of the button colour sets the white editors off from the window.
    const QColor window = Blend(theme.buttonNormal, theme.form, 0.07);
    QPalette palette(Blend(theme.buttonNormal, Qt::white, 0.3), window);
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, kInk},
        {QPalette::Text, kInk},
        {QPalette::ButtonText, kInk},
        {QPalette::PlaceholderText, Blend(kInk, window, 0.62)},
        {QPalette::Base, theme.dropDown},
        {QPalette::AlternateBase, Blend(kInk, theme.dropDown, 0.03)},
        {QPalette::Midlight, Blend(kInk, window, 0.07)},
        {QPalette::Mid, Blend(kInk, window, 0.2)},
        {QPalette::Dark, Blend(kInk, window, 0.38)},
        {QPalette::Highlight, QColor(47, 95, 148)},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::Link, theme.title},
        {QPalette::ToolTipBase, QColor(255, 252, 232)},
        {QPalette::ToolTipText, kInk},
    };
    for (const auto& [role, color] : roles)
        palette.setColor(role, color);
    // `setColor` without a group sets all groups, so the disabled colours must come after the loop
    // above.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Blend(kInk, window, 0.42));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

}  // namespace

void ApplyTheme(const Theme& theme) {
    InstalledStyle().theme = theme;
    QFont font("Liberation Sans");
    // Sizes are whole pixels: a scale of 1.25 gives 16.25, which becomes 16.
    font.setPixelSize(qRound(kFontPixels * theme.scale));
    QApplication::setFont(font);
    QApplication::setPalette(PaletteOf(theme));
    QToolTip::setPalette(QApplication::palette());

    // Starts from the application palette, so lists differ in their base colour alone. Setting
    // `Base` covers the disabled group too, which is therefore put back to the window colour
    // afterwards.
    QPalette lists = QApplication::palette();
    lists.setColor(QPalette::Base, Blend(theme.lists, Qt::white, 0.12));
    lists.setColor(QPalette::Disabled, QPalette::Base, lists.color(QPalette::Window));
    QApplication::setPalette(lists, "QListWidget");
    // Not every colour rides on a palette (a grid's highlight does not), so the open windows are drawn again.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

// The reference is to the live theme, so it shows the new values after the next `ApplyTheme`.
const Theme& CurrentTheme() {
    return InstalledStyle().theme;
}

QColor ColorFromStored(int stored) {
    return {stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF};
}

// `QColor(217, 211, 145)` becomes 0x91D3D9. Alpha is not stored.
int StoredColor(const QColor& color) {
    return color.red() | color.green() << 8 | color.blue() << 16;
}

// 0.07 of (219, 166, 117) over white gives (252, 249, 245). `share` runs from 0 to 1, and the
// result is opaque.
QColor Blend(const QColor& color, const QColor& other, double share) {
    const auto mix = [share](int a, int b) { return qRound(a * share + b * (1 - share)); };
    return {mix(color.red(), other.red()), mix(color.green(), other.green()), mix(color.blue(), other.blue())};
}

void SetColors(QWidget& widget, const QColor& background, const QColor& text) {
    // Roles not set here go on following the application palette, so two invalid colours leave a
    // palette that overrides nothing.
    QPalette own;
    if (background.isValid()) {
        own.setColor(widget.backgroundRole(), background);
        if (widget.inherits("QAbstractScrollArea") || widget.inherits("QAbstractSpinBox"))
            own.setColor(QPalette::Base, background);
    }
    if (text.isValid())
        own.setColor(widget.foregroundRole(), text);
    widget.setPalette(own);
    if (widget.inherits("QPushButton"))
        widget.setProperty(FlatStyle::kOwnColor, background);
    else
        widget.setAutoFillBackground(background.isValid() && !widget.inherits("QLineEdit"));
}

void SetBold(QWidget& widget, bool bold) {
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

// Works from the present size, so calls add up: 13 pixels by 1.2 give 16, and by 1.2 again 19.
void ScaleFont(QWidget& widget, double factor) {
    QFont font = widget.font();
    font.setPixelSize(qRound(widget.fontInfo().pixelSize() * factor));
    widget.setFont(font);
}

QIcon Icon(const QString& name) {
    return InstalledStyle().Drawing(name);
}

}  // namespace korvel
