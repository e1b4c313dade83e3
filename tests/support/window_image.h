#pragma once

// What a window shows, for tests that look at pixels.

#include "platform/ui/handles.h"

#include <QImage>

namespace platform::ui::testing {

QImage window_image(WindowHandle window);

}
