/*
 * Checks the gauge control in two ways: by painting it into an off-screen bitmap and judging the
 * pixels, and by sending messages to a real window. The painting tests go through paint, which
 * fills a GaugeState and hands it to paint_gauge, so they need no window; inside sorts the pixels
 * into border, bar and text. The other tests create a gauge by its class name, which relies on the
 * fixture having started the window system and registered the class first.
 */
#include "dialogs/gauge.h"

#include "platform/ui/bitmap.h"
#include "platform/ui/memory_context.h"
#include "platform/ui/window_system.h"
#include "tests/support/window_system_at_exit.h"

#include <gtest/gtest.h>

using namespace dialogs;
using namespace platform::ui;

namespace {

constexpr ColourRef foreground = colours::blue;
constexpr ColourRef background = colours::white;

// A client area of 202 x 32 pixels: the inner bar is 200 x 30 at (1, 1).
constexpr Rect client{0, 0, 202, 32};
constexpr Rect inner{1, 1, 201, 31};
// Wide enough around the centre to hold "100%" in any dialog font size.
constexpr Rect text_zone{70, 3, 132, 29};

// The right and bottom edges lie outside the area, so neighbouring rectangles share no pixel and
// one with left equal to right, such as {1, 1, 1, 31}, holds none: that is how the cases write an
// empty bar.
bool inside(Rect area, int x, int y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

class GaugeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        start_window_system(argc, argv);
        ASSERT_TRUE(register_gauge_class());
    }

    static Bitmap paint(std::uint16_t range, std::uint16_t position, std::int16_t orientation)
    {
        GaugeState state;
        state.range = range;
        state.position = position;
        state.orientation = orientation;
        state.foreground = foreground;
        state.background = background;
        // Red is neither the border colour, the bar colour nor the background, so a pixel that
        // paint_gauge leaves out is counted as wrong.
        Bitmap bitmap = Bitmap::blank({client.width(), client.height()}, colours::red);
        MemoryContext memory(bitmap);
        paint_gauge(memory.context(), client, state);
        return bitmap;
    }
};

}

TEST_F(GaugeTest, BarFillsThePartThePositionGivesInEachDirection)
{
    struct Case {
        std::uint16_t range;
        std::uint16_t position;
        std::int16_t orientation;
        Rect filled;
    };
    // The inner bar is 200 wide and 30 high. At 50 of 100, orientation 0 ends at 1 + 100 = 101,
    // orientation 1 starts at 201 - 100 = 101, orientation 2 starts at 31 - 15 = 16 and
    // orientation 3 ends at 1 + 15 = 16.
    const Case cases[] = {
        {100, 0, 0, {1, 1, 1, 31}},
        {100, 50, 0, {1, 1, 101, 31}},
        {100, 100, 0, inner},
        {3, 1, 0, {1, 1, 67, 31}},        // 200 x 1 / 3, truncated
        {0, 0, 0, {1, 1, 1, 31}},         // range 0 counts as 1
        {0, 5, 0, inner},
        {10, 11, 0, inner},               // past the range: full
        {65535, 65535, 0, inner},
        {100, 50, 1, {101, 1, 201, 31}},
        {100, 50, 2, {1, 16, 201, 31}},
        {100, 50, 3, {1, 1, 201, 16}},
        {100, 50, 7, {1, 1, 101, 31}},    // unknown orientations fill from the left
        {100, 50, -1, {1, 1, 101, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.position << " " << c.orientation);
        Bitmap bitmap = paint(c.range, c.position, c.orientation);
        // Inside the text zone digits may cover either colour, so there a pixel is wrong only if
        // it is neither; one that differs from the plain bar counts as text, and more than 20 of
        // them show that the percentage was drawn.
        int wrong = 0, text_pixels = 0;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x) {
                ColourRef pixel = bitmap.pixel({x, y});
                if (!inside(inner, x, y)) {
                    wrong += pixel != colours::black;
                    continue;
                }
                ColourRef plain = inside(c.filled, x, y) ? foreground : background;
                if (inside(text_zone, x, y)) {
                    wrong += pixel != foreground && pixel != background;
                    text_pixels += pixel != plain;
                } else {
                    wrong += pixel != plain;
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(text_pixels, 20);
    }
}

TEST_F(GaugeTest, DigitsChangeColourWhereTheBarPassesUnderThem)
{
    Bitmap half = paint(100, 50, 0);
    // 101 is where the bar ends at 50 of 100, so the split puts the filled part on the left and
    // the empty part on the right.
    Rect left_half{text_zone.left, text_zone.top, 101, text_zone.bottom};
    Rect right_half{101, text_zone.top, text_zone.right, text_zone.bottom};
    auto count = [&](Rect area, ColourRef colour) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += half.pixel({x, y}) == colour;
        return n;
    };
    // Over the filled part the text is drawn in the background colour, over the empty part in the foreground.
    EXPECT_GT(count(left_half, background), 10);
    EXPECT_GT(count(right_half, foreground), 10);

    Bitmap empty = paint(100, 0, 0);
    Bitmap full = paint(100, 100, 0);
    // One pixel that is ink in both pictures is enough and ends the test, so the failure below is
    // reached only when there is none.
    for (int y = text_zone.top; y < text_zone.bottom; ++y)
        for (int x = text_zone.left; x < text_zone.right; ++x) {
            // "  0%" and "100%" share the percent sign: at 0 it is foreground ink, at 100 background ink.
            if (empty.pixel({x, y}) == foreground && full.pixel({x, y}) == background)
                return;
        }
    ADD_FAILURE() << "no text pixel drawn in opposite colours at 0 and 100 percent";
}

TEST_F(GaugeTest, MessagesKeepTheStateAndAnswerWithIt)
{
    EXPECT_TRUE(register_gauge_class());
    EXPECT_EQ(gauge_default_foreground(), colours::blue);
    EXPECT_EQ(gauge_default_background(), colours::white);

    WindowHandle gauge = create_window({std::string(gauge_class_name), "STATUS1", style::popup, {0, 0, 102, 22}, {}});
    ASSERT_TRUE(gauge);
    EXPECT_EQ(send_message(gauge, gauge_message::get_range), 100);
    EXPECT_EQ(send_message(gauge, gauge_message::get_position), 0);
    EXPECT_EQ(send_message(gauge, gauge_message::get_orientation), 0);
    EXPECT_EQ(send_message(gauge, gauge_message::get_width_a), 2);
    EXPECT_EQ(send_message(gauge, gauge_message::get_width_b), 2);
    EXPECT_EQ(send_message(gauge, MessageId::GetFont), 0);

    send_message(gauge, gauge_message::set_foreground, 0, LongParam(colours::red));
    send_message(gauge, gauge_message::set_background, 0, LongParam(colours::light_grey));
    EXPECT_EQ(send_message(gauge, gauge_message::get_foreground), LongParam(colours::red));
    EXPECT_EQ(send_message(gauge, gauge_message::get_background), LongParam(colours::light_grey));

    // The position is kept in 16 bits and step does not hold it to the range: 65535 + 3 = 65538,
    // which wraps to 65538 - 65536 = 2.
    send_message(gauge, gauge_message::set_position, 65535);
    send_message(gauge, gauge_message::step, 3);
    EXPECT_EQ(send_message(gauge, gauge_message::get_position), 2);
    // Sent as the unsigned word 65535 and read back as a signed 16-bit number, hence -1.
    send_message(gauge, gauge_message::set_orientation, WordParam(std::uint16_t(-1)));
    EXPECT_EQ(send_message(gauge, gauge_message::get_orientation), -1);
    send_message(gauge, gauge_message::set_range, 70000);
    EXPECT_EQ(send_message(gauge, gauge_message::get_range), 70000 - 65536);
    send_message(gauge, gauge_message::set_width_a, 9);
    EXPECT_EQ(send_message(gauge, gauge_message::get_width_a), 9);

    send_message(gauge, MessageId::SetFont, 0, 1);
    EXPECT_EQ(send_message(gauge, MessageId::GetFont), 0);
    destroy_window(gauge);
}

TEST_F(GaugeTest, ColourChangeShowsOnlyAtTheNextRepaint)
{
    WindowHandle gauge = create_window({std::string(gauge_class_name), "STATUS2", style::popup | style::visible, {0, 0, 102, 22}, {}});
    ASSERT_TRUE(gauge);
    auto pixel = [gauge](Point point) {
        PaintContext handle = get_dc(gauge);
        ColourRef colour;
        {
            // The inner block ends the DeviceContext before release_dc gives its handle back.
            DeviceContext context(handle);
            colour = context.get_pixel(point);
        }
        release_dc(gauge, handle);
        return colour;
    };
    send_message(gauge, gauge_message::set_position, 100);
    EXPECT_EQ(pixel({2, 2}), colours::blue);
    // A new colour alone causes no repaint, so the pixel stays blue; the new position brings one.
    // At 99 of 100 the 100 pixel wide bar still covers x = 1 to 99, and (2, 2) lies in it.
    send_message(gauge, gauge_message::set_foreground, 0, LongParam(colours::red));
    EXPECT_EQ(pixel({2, 2}), colours::blue);
    send_message(gauge, gauge_message::set_position, 99);
    EXPECT_EQ(pixel({2, 2}), colours::red);
    EXPECT_EQ(pixel({0, 0}), colours::black);
    destroy_window(gauge);
}
