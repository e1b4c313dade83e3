#pragma once

// Inside platform/ui only: the images behind the bitmap numbers.

#include <QImage>

#include <optional>

namespace platform::ui {

std::optional<QImage> bitmap_image(int number);

}
