#pragma once

// Inside platform/ui only: the images behind the bitmap numbers and icon names.

#include <QImage>

#include <optional>
#include <string_view>

namespace platform::ui {

std::optional<QImage> bitmap_image(int number);
std::optional<QImage> icon_image(std::string_view name);
// The drawing that suits a screen of that pixel ratio: the least dense one with
// at least its pixels, else the densest; its own ratio set, so that it is drawn
// at the bitmap's size.
std::optional<QImage> bitmap_image(int number, qreal ratio);

}
