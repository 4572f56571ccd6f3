#pragma once

#include <QProxyStyle>

// The application's own style with the pictures of the extension buttons (the ">>" of a menu bar
// or tool bar whose items do not fit) read only when one is first drawn. Every menu bar makes such
// a button at once and keeps it hidden while its menus fit; reading its picture loads the
// image-format plugins, which the start-up would otherwise do before its first paint.
// It also draws the tab widgets' frames in pieces, with the same pixels (see lazyiconstyle.cpp).
class LazyIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the style the platform gives the application, or over `base` (taken over).
    explicit LazyIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
