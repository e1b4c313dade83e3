#pragma once

// Inside platform/ui only: the colours of the look of our own.

#include <QColor>

namespace platform::ui {

inline QColor face_colour() { return QColor(0xC0, 0xC0, 0xC0); }
inline QColor face_light_colour() { return QColor(0xDF, 0xDF, 0xDF); }
inline QColor highlight_colour() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor shadow_colour() { return QColor(0x80, 0x80, 0x80); }
inline QColor dark_colour() { return QColor(0x00, 0x00, 0x00); }
inline QColor grey_text_colour() { return QColor(0x80, 0x80, 0x80); }
inline QColor selection_colour() { return QColor(0x00, 0x00, 0x80); }

}
