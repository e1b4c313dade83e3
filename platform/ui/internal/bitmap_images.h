#pragma once

// Inside platform/ui only: the images behind the bitmap numbers and icon names.

#include <QImage>

#include <optional>
#include <string_view>

namespace platform::ui {

std::optional<QImage> bitmap_image(int number);
std::optional<QImage> icon_image(std::string_view name);

}
