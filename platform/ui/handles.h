#pragma once

#include <compare>
#include <cstdint>

// Handles of the window system: small values that name an object owned by
// the layer. A zero handle names nothing.
namespace platform::ui {

struct WindowHandle {
    std::uint16_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const WindowHandle&) const = default;
};

// A drawing target handed out by begin_paint or get_dc; the device context
// (device_context.h) wraps it.
struct PaintContext {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const PaintContext&) const = default;
};

struct FontHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const FontHandle&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    auto operator<=>(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    auto operator<=>(const Size&) const = default;
};

// Right and bottom lie outside the rectangle, as on the old platform.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    auto operator<=>(const Rect&) const = default;
};

}
