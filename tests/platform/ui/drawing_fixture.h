#pragma once

#include "platform/ui/bitmap.h"
#include "platform/ui/internal/program_fonts.h"
#include "platform/ui/window_system.h"
#include "tests/support/window_system_at_exit.h"

#include <gtest/gtest.h>

#include <functional>

// Starts the window system once (offscreen in the tests) and loads the fonts.
class DrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        platform::ui::start_window_system(argc, argv);
        ASSERT_TRUE(platform::ui::load_program_fonts());
    }

    // Counts the pixels of the area for which the test holds.
    static int count_pixels(const platform::ui::Bitmap& bitmap, platform::ui::Rect area,
                            const std::function<bool(platform::ui::ColourRef)>& test)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += test(bitmap.pixel({x, y})) ? 1 : 0;
        return count;
    }
};
