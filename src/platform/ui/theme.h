// The look that all windows share: one style, one font, and the colours of the user's scheme.
#pragma once

#include <QColor>
#include <QIcon>

class QWidget;

namespace korvel {

struct Theme {
    QColor form{255, 255, 255};
    QColor dropDown{255, 255, 255};  ///< Editors.
    QColor buttonDefault{217, 211, 145};
    QColor buttonNormal{219, 166, 117};
    QColor buttonHot{217, 211, 145};
    QColor buttonPressed{223, 145, 66};
    QColor title{164, 0, 0};  ///< Caption bars, headings and selections.
    QColor menu{164, 0, 0};   ///< Menu panels.
    QColor lists{217, 211, 145};
    QColor highlight{232, 183, 13};  ///< The cells of a grid's focused row.
    QColor highlightText{0, 0, 0};
    double scale = 1;  ///< Of the font, which the layouts follow.
};

/// Paints every window, open or yet to come, so no window has to paint its own controls.
void ApplyTheme(const Theme& theme);
const Theme& CurrentTheme();

/// A colour as settings and data files hold it, with red in the lowest byte, and back.
QColor ColorFromStored(int stored);
int StoredColor(const QColor& color);
/// `share` of `color`, and the rest of `other`.
QColor Blend(const QColor& color, const QColor& other, double share);

/// Gives a label, panel, editor, check box or button a colour of its own, which the scheme then leaves alone.
/// An invalid colour leaves that side to the scheme; two of them undo it.
void SetColors(QWidget& widget, const QColor& background, const QColor& text = {});
void SetBold(QWidget& widget, bool bold = true);
void ScaleFont(QWidget& widget, double factor);

/// A drawing of resources/icons by its name: "korvel", "logo", "folder", "file", "warning" ...
QIcon Icon(const QString& name);

}  // namespace korvel
