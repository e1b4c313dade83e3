#pragma once

// Inside platform/ui only: the QImage behind a Bitmap.

#include "platform/ui/bitmap.h"

#include <QImage>

namespace platform::ui {

struct Bitmap::Image {
    QImage pixels;
};

}
