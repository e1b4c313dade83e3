/*
 * Asks Qt for the primary screen's size and depth and for the area of every screen; both answers
 * are empty while no application object exists.
 */
#include "platform/ui/display_capabilities.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::ui {

std::optional<DisplayCapabilities> display_capabilities()
{
    if (!QGuiApplication::instance())
        return std::nullopt;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    DisplayCapabilities capabilities;
    capabilities.width = screen->geometry().width();
    capabilities.height = screen->geometry().height();
    capabilities.bits_per_pixel = screen->depth();
    capabilities.planes = 1;
    return capabilities;
}

std::vector<Rect> screen_rectangles()
{
    std::vector<Rect> screens;
    if (!QGuiApplication::instance())
        return screens;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        // QRect::right() is left + width - 1, while Rect's right lies outside, so the edges are
        // summed: a screen at 1920, 1920 wide, gives 1920 to 3840.
        screens.push_back(Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    return screens;
}

}
