#pragma once

#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

// Ends the window system after the last test, while Qt's own globals still
// live; a display connection torn down by the exit handlers crashes.
namespace tests {

class StopWindowSystemAtExit : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (platform::ui::window_system_started())
            platform::ui::stop_window_system();
    }
};

inline ::testing::Environment* const window_system_stopper =
    ::testing::AddGlobalTestEnvironment(new StopWindowSystemAtExit);

}
