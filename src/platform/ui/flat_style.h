// Fusion without its gradients, in the colours of the theme.
#pragma once

#include <QHash>
#include <QProxyStyle>

#include "platform/ui/theme.h"

namespace korvel {

class FlatStyle : public QProxyStyle {
public:
    /// The property in which a button carries a colour of its own.
    static constexpr char kOwnColor[] = "ownColor";

    FlatStyle() : QProxyStyle("Fusion") {}

    /// Each drawing is read once.
    QIcon Drawing(const QString& name) const;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override;

    Theme theme;

private:
    QColor ButtonColor(const QStyleOption& option, const QWidget* widget) const;

    mutable QHash<QString, QIcon> drawings_;
};

}  // namespace korvel
