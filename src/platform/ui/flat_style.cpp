/*
 * Draws buttons, frames and editors as plain outlined boxes and leaves the rest to the Fusion
 * style it wraps. drawPrimitive takes a button's fill from ButtonColor and the outline of buttons
 * and editors from OutlineOf, both of which go by the state in the option. The geometry methods
 * start from Fusion's answer and shift or enlarge it; the offset that moves a group's title is
 * also allowed for in the group's size.
 */
#include "platform/ui/flat_style.h"

#include <QPainter>
#include <QStyleOption>

namespace korvel {
namespace {

constexpr QPoint kGroupTitleOffset(11, 6);

void DrawBox(QPainter& painter, const QRect& rect, const QBrush& fill, const QColor& outline, double radius = 3) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline);
    painter.setBrush(fill);
    // Moving the edges in by half a pixel centres the one-pixel pen on whole pixels: a box 20 wide
    // is outlined from 0.5 to 19.5, sharp and inside its rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

QColor OutlineOf(const QStyleOption& option, const QColor& usual) {
    // Asked first, so a disabled control does not show the focus colour.
    if (!(option.state & QStyle::State_Enabled))
        return option.palette.color(QPalette::Mid);
    return option.state & QStyle::State_HasFocus ? option.palette.color(QPalette::Highlight) : usual;
}

}  // namespace

QIcon FlatStyle::Drawing(const QString& name) const {
    QIcon& icon = drawings_[name];
    if (icon.isNull())
        icon = QIcon(":/icons/" + name + ".svg");
    return icon;
}

// The scheme's colours are strong, and a window has many buttons, so they are used as tints.
QColor FlatStyle::ButtonColor(const QStyleOption& option, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    const auto own = widget ? widget->property(kOwnColor).value<QColor>() : QColor();
    // The order settles which state wins: disabled, pressed or checked, own colour, hovered,
    // default. A button with a colour of its own thus still looks pressed, and a default button
    // under the mouse takes the hover colour.
    if (!(option.state & State_Enabled))
        return option.palette.color(QPalette::Window);
    if (option.state & (State_Sunken | State_On))
        return Blend(theme.buttonPressed, Qt::white, 0.7);
    if (own.isValid())
        return option.state & State_MouseOver ? own.lighter(108) : own;
    if (option.state & State_MouseOver)
        return Blend(theme.buttonHot, Qt::white, 0.6);
    if (button && button->features & QStyleOptionButton::DefaultButton)
        return theme.buttonDefault;
    return Blend(theme.buttonNormal, Qt::white, 0.3);
}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const QPalette& colors = option->palette;
    switch (element) {
        case PE_PanelButtonCommand: {
            // Fusion paints a combo box that cannot be typed in with a button's panel; here it
            // gets the background of an editor instead.
            const bool isCombo = widget && widget->inherits("QComboBox");
            const QColor fill = isCombo ? colors.color(QPalette::Base) : ButtonColor(*option, widget);
            DrawBox(*painter, option->rect, fill, OutlineOf(*option, fill.darker(145)));
            break;
        }
        case PE_FrameLineEdit:
            DrawBox(*painter, option->rect, Qt::NoBrush, OutlineOf(*option, colors.color(QPalette::Dark)));
            break;
        case PE_Frame: DrawBox(*painter, option->rect, Qt::NoBrush, colors.color(QPalette::Dark), 0); break;
        case PE_FrameGroupBox: DrawBox(*painter, option->rect, Qt::NoBrush, colors.color(QPalette::Mid), 4); break;
        default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && group && group->state & State_Enabled) {
        // The option is const and belongs to the caller, so the title's colour is set in a copy.
        QStyleOptionGroupBox titled = *group;
        titled.palette.setColor(QPalette::WindowText, theme.title);
        QProxyStyle::drawComplexControl(control, &titled, painter, widget);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QRect FlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                const QWidget* widget) const {
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const bool isTitle = control == CC_GroupBox && (part == SC_GroupBoxLabel || part == SC_GroupBoxCheckBox);
    // The check box moves along with the label, or the two would drift apart.
    return isTitle ? rect.translated(kGroupTitleOffset) : rect;
}

QRect FlatStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // A line width of 0 means an editor without a frame, which keeps its full width for the text.
    return element == SE_LineEditContents && frame && frame->lineWidth > 0 ? rect.adjusted(2, 0, -2, 0) : rect;
}

QSize FlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                  const QWidget* widget) const {
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    const int line = option ? option->fontMetrics.height() : 0;
    switch (type) {
        case CT_PushButton: return size.expandedTo({contents.width() + 24, line + 12});
        // The title is moved right by 11, and the same is added for the other side: 22 in all.
        case CT_GroupBox: return size + QSize(2 * kGroupTitleOffset.x(), 0);
        case CT_LineEdit:
        case CT_SpinBox:
        // A set height and not a minimum, so that the three kinds of editor are equally high in a
        // row: 25 for a line of 16.
        case CT_ComboBox: return {size.width(), line + 9};
        case CT_ItemViewItem: return size.expandedTo({0, line + 6});
        default: return size;
    }
}

int FlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* data) const {
    switch (hint) {
        // 0 switches these off: a combo box's list drops down below it, disabled text has no
        // etched shadow, a single click does not activate an item, and the buttons of a dialog's
        // button box carry no icons.
        case SH_ComboBox_Popup:
        case SH_EtchDisabledText:
        case SH_ItemView_ActivateItemOnSingleClick:
        case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
        default: return QProxyStyle::styleHint(hint, option, widget, data);
    }
}

}  // namespace korvel
