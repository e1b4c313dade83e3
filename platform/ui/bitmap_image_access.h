#pragma once

// Inside platform/ui only: the QImage behind a Bitmap.

#include "bitmap.h"

#include <QImage>

namespace platform::ui {

struct Bitmap::Image {
    QImage pixels;
};

}
