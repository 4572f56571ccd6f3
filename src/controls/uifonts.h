#pragma once

#include <QApplication>
#include <QFont>

// The platform's standard font ("System") and its small form ("SmallSystem") at a size in pixels;
// 0 is the font's default size.
namespace UiFonts {

inline QFont uiFont(bool small, int size)
{
    QFont font = QApplication::font();
    font.setPixelSize(size > 0 ? size : (small ? 11 : 13));
    return font;
}

inline QFont system(int size = 0)
{
    return uiFont(false, size);
}
inline QFont smallSystem(int size = 0)
{
    return uiFont(true, size);
}

} // namespace UiFonts
