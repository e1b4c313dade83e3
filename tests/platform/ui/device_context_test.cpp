/*
 * Draws into small bitmaps held in memory and compares the resulting pixels, so that text, shapes
 * and copies can be checked exactly and without a screen. Where a bitmap is read back directly,
 * the context that drew into it sits in an inner block and is closed first. Colours are chosen so
 * that untouched, background and drawn pixels can be told apart. The last test follows a picture
 * from a bitmap to a real window and back through a second window context.
 */
#include "tests/platform/ui/drawing_fixture.h"

#include "platform/ui/device_context.h"
#include "platform/ui/internal/logical_font.h"
#include "platform/ui/memory_context.h"

#include <string>

using namespace platform::ui;

namespace {

// Marks pixels that nothing has drawn on: no test draws with this colour, so any other value means
// that the pixel was touched.
constexpr ColourRef green = rgb(0, 255, 0);
constexpr ColourRef yellow = rgb(255, 255, 0);

// The right and bottom edges lie outside, as with the rectangles of the drawing calls. An area
// from 20 to 50 therefore covers columns 20 to 49.
bool inside(Rect area, int x, int y)
{
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

}

using DeviceContextTest = DrawingTest;

TEST_F(DeviceContextTest, ListFontIsSixPixelsPerCharacterWhateverTheCharacters)
{
    FontHandle list_font = create_font(list_font_description());
    ASSERT_TRUE(list_font);
    // The bitmap is only there to give the context something to draw on. Its 8 by 8 pixels do not
    // limit the measured text.
    Bitmap bitmap = Bitmap::blank({8, 8});
    MemoryContext memory(bitmap);
    DeviceContext& context = memory.context();
    context.select_font(list_font);
    // Narrow, wide and mixed characters must give the same width each: ten letters measure 60
    // pixels and 55 measure 330, be they "i", "W" or "M".
    for (const std::string& text : {std::string("i"), std::string("WWWWWWWWWW"), std::string("iiiiiiiiii"),
                                    std::string(55, 'M'), std::string("C:\\VORLEX\\DATEI.TXT    12345")})
        EXPECT_EQ(context.text_extent(text).width, 6 * int(text.size())) << text;
    Size cell = context.text_extent("X");
    EXPECT_GE(cell.height, 11);
    EXPECT_LE(cell.height, 13);
}

TEST_F(DeviceContextTest, StockFontIsProportionalAndEmptyTextHasNoWidth)
{
    Bitmap bitmap = Bitmap::blank({8, 8});
    MemoryContext memory(bitmap);
    DeviceContext& context = memory.context();
    // No font has been selected, so this measures the one a new context starts with. Four narrow
    // letters must come out narrower than four wide ones.
    EXPECT_LT(context.text_extent("iiii").width, context.text_extent("WWWW").width);
    EXPECT_EQ(context.text_extent("").width, 0);
    // Empty text still has the height of a line, so a layout that stacks lines by their extent
    // keeps its spacing.
    EXPECT_EQ(context.text_extent("").height, context.text_extent("W").height);
    EXPECT_GT(context.text_extent("100%").height, 8);
    // ANSI text: the umlaut is one character of one cell, not two bytes of UTF-8.
    EXPECT_EQ(context.text_extent("\xC4").width, context.text_extent("A").width);
}

TEST_F(DeviceContextTest, ExtTextOutPaintsOnlyWhatTheOptionsAllow)
{
    struct Case {
        const char* name;
        unsigned options;
        BackgroundMode mode;
        bool rectangle_filled;    // every pixel in the rectangle is text or background colour
        bool ink_outside;         // the text may leave the rectangle
    };
    // The opaque option fills the whole rectangle even in transparent mode. Opaque mode alone
    // colours just the cells behind the letters, so green remains elsewhere in the rectangle, for
    // instance in rows 4 to 7 above text that starts at 8.
    const Case cases[] = {
        {"opaque and clipped", text_option::opaque | text_option::clipped, BackgroundMode::Transparent, true, false},
        {"clipped, opaque mode", text_option::clipped, BackgroundMode::Opaque, false, false},
        {"clipped, transparent", text_option::clipped, BackgroundMode::Transparent, false, false},
        {"not clipped", 0, BackgroundMode::Transparent, false, true},
    };
    const Rect area{20, 4, 50, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh green bitmap for each case keeps the pixels of one case from counting in the
        // next.
        Bitmap bitmap = Bitmap::blank({80, 34}, green);
        {
            MemoryContext memory(bitmap);
            DeviceContext& context = memory.context();
            context.set_text_colour(colours::black);
            context.set_background_colour(yellow);
            context.set_background_mode(c.mode);
            // Starts left of the rectangle and runs past its right edge.
            context.ext_text_out(10, 8, c.options, area, "WWWWWWWW");
        }
        // Outside the rectangle any pixel that is no longer green counts as changed. Inside, black
        // is text and yellow is background, so what is left over was not painted.
        int outside_changed = 0, inside_black = 0, inside_other = 0;
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 80; ++x) {
                ColourRef pixel = bitmap.pixel({x, y});
                if (!inside(area, x, y))
                    outside_changed += pixel != green;
                else if (pixel == colours::black)
                    ++inside_black;
                else if (pixel != yellow)
                    ++inside_other;
            }
        // Guards against a case that passes because no text was drawn at all.
        EXPECT_GT(inside_black, 0);
        // The text starts at 10, ten pixels left of the rectangle. Without clipping those first
        // columns are inked, and with clipping they must stay green.
        EXPECT_EQ(outside_changed > 0, c.ink_outside);
        if (c.rectangle_filled)
            EXPECT_EQ(inside_other, 0);
        else
            EXPECT_GT(inside_other, 0);
    }
}

TEST_F(DeviceContextTest, TextHasExactlyTheTextColour)
{
    Bitmap bitmap = Bitmap::blank({60, 20}, colours::white);
    {
        MemoryContext memory(bitmap);
        memory.context().set_text_colour(colours::red);
        // No background mode is set, so the blue pixels expected below also show that a new
        // context paints text opaquely.
        memory.context().set_background_colour(colours::blue);
        memory.context().text_out(2, 2, "50%");
    }
    int red = count_pixels(bitmap, {0, 0, 60, 20}, [](ColourRef c) { return c == colours::red; });
    int blue = count_pixels(bitmap, {0, 0, 60, 20}, [](ColourRef c) { return c == colours::blue; });
    int white = count_pixels(bitmap, {0, 0, 60, 20}, [](ColourRef c) { return c == colours::white; });
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    // The three counts must add up to all 1200 pixels. Smoothed letter edges would produce mixed
    // colours and make the sum fall short.
    EXPECT_EQ(red + blue + white, 60 * 20);
}

TEST_F(DeviceContextTest, FramesFillsRectanglesAndLinesCoverTheirPixels)
{
    Bitmap bitmap = Bitmap::blank({20, 20}, colours::white);
    {
        MemoryContext memory(bitmap);
        DeviceContext& context = memory.context();
        // Right and bottom are exclusive: the frame covers columns 1 to 6 and rows 1 to 4, so (6,
        // 4) is black while (7, 1) stays white.
        context.frame_rect({1, 1, 7, 5}, stock::black_brush);
        context.fill_rect({10, 1, 13, 3}, Brush{colours::red});
        // Pen and brush must be selected before the shapes that use them. The rectangle takes its
        // outline from the pen and its inside from the brush, and the line below uses the same
        // pen.
        context.select_pen(Pen{PenStyle::Solid, 1, colours::blue});
        context.select_brush(stock::light_grey_brush);
        // The outline runs through (1, 8) and (5, 11), which leaves columns 2 to 4 and rows 9 to
        // 10 for the brush.
        context.rectangle({1, 8, 6, 12});
        context.move_to({10, 10});
        // The end point is not drawn, so the line covers columns 10 to 14 and (15, 10) stays
        // white.
        context.line_to({15, 10});
    }
    struct Expect {
        Point point;
        ColourRef colour;
    };
    const Expect expected[] = {
        {{1, 1}, colours::black}, {{6, 4}, colours::black}, {{3, 2}, colours::white}, {{7, 1}, colours::white},
        {{10, 1}, colours::red}, {{12, 2}, colours::red}, {{13, 2}, colours::white}, {{12, 3}, colours::white},
        {{1, 8}, colours::blue}, {{5, 11}, colours::blue}, {{2, 9}, colours::light_grey}, {{4, 10}, colours::light_grey},
        {{10, 10}, colours::blue}, {{14, 10}, colours::blue}, {{15, 10}, colours::white},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(bitmap.pixel(e.point), e.colour) << e.point.x << "," << e.point.y;
}

TEST_F(DeviceContextTest, BlockCopyCopiesExactlyTheBlock)
{
    Bitmap source = Bitmap::blank({16, 16}, colours::white);
    {
        MemoryContext memory(source);
        // Each pixel encodes its own position, so a copy that is shifted by even one pixel is
        // noticed. The largest value is 15 * 16 = 240 and still fits a byte, and the blue part of
        // 7 keeps these colours different from the green target.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                memory.context().set_pixel({x, y}, rgb(std::uint8_t(x * 16), std::uint8_t(y * 16), 7));
    }
    Bitmap target = Bitmap::blank({24, 24}, green);
    {
        MemoryContext from(source);
        MemoryContext to(target);
        // The target block is 8 wide and 10 high, and the point gives the top left corner in the
        // source. The pixels read are columns 2 to 9 and rows 3 to 12, well within the source.
        EXPECT_TRUE(to.context().bit_blt({5, 6, 13, 16}, from.context(), {2, 3}));
    }
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            bool copied = x >= 5 && x < 13 && y >= 6 && y < 16;
            // Column 5 comes from column 2 and row 6 from row 3, so both coordinates are shifted
            // by 3.
            ColourRef expected = copied ? rgb(std::uint8_t((x - 3) * 16), std::uint8_t((y - 3) * 16), 7) : green;
            // Stops at the first wrong pixel, since a shifted copy would otherwise report hundreds
            // of them.
            ASSERT_EQ(target.pixel({x, y}), expected) << x << "," << y;
        }
}

TEST_F(DeviceContextTest, MemoryContextsDrawIntoTheirOwnBitmapOnly)
{
    Bitmap first = Bitmap::blank({4, 4}, colours::white);
    Bitmap second = Bitmap::blank({4, 4}, colours::white);
    {
        // Both contexts are open at once, so drawing through one would show in the other if they
        // shared a surface.
        MemoryContext a(first);
        MemoryContext b(second);
        a.context().fill_rect({0, 0, 4, 4}, stock::black_brush);
        EXPECT_EQ(a.context().get_pixel({3, 3}), colours::black);
        EXPECT_EQ(b.context().get_pixel({3, 3}), colours::white);
        // The resolution is that of the bitmap and not that of the screen.
        EXPECT_EQ(a.context().device_caps(Capability::HorizontalResolution), 4);
    }
    EXPECT_EQ(first.pixel({0, 0}), colours::black);
    EXPECT_EQ(second.pixel({0, 0}), colours::white);
    // A second context on the same bitmap sees what the first one drew.
    MemoryContext again(first);
    EXPECT_EQ(again.context().get_pixel({2, 2}), colours::black);
}

TEST_F(DeviceContextTest, AClosedContextDrawsNothing)
{
    // An empty paint context gives an invalid device context. Drawing with it must do nothing, and
    // reading returns a value with all bits set instead of a colour.
    DeviceContext context(PaintContext{});
    EXPECT_FALSE(context.valid());
    context.fill_rect({0, 0, 4, 4}, stock::black_brush);
    context.text_out(0, 0, "x");
    EXPECT_EQ(context.get_pixel({0, 0}), 0xFFFFFFFFu);
    // Loading with an unknown number gives an empty optional, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(Bitmap::load(-5).has_value());
}

TEST_F(DeviceContextTest, APictureCopiedOntoAWindowStaysOnItsSurface)
{
    // A class can be registered once per process. The static keeps the first result when the test
    // is repeated, and the check below also accepts a class that is already there.
    static const bool registered = register_class(
        {"DrawingTestWindow", default_window_procedure, StandardCursor::Arrow, BackgroundBrush::White});
    ASSERT_TRUE(registered || is_class_registered("DrawingTestWindow"));
    WindowHandle window = create_window({"DrawingTestWindow", "", style::popup | style::visible, {0, 0, 40, 40}, {}});
    ASSERT_TRUE(window);
    // Has the window paint its white background now, so that a paint still pending does not cover
    // the picture later.
    update_window(window);

    Bitmap picture = Bitmap::blank({32, 32}, colours::white);
    {
        MemoryContext memory(picture);
        memory.context().fill_rect({0, 0, 16, 32}, Brush{colours::red});
    }
    // The wrapper lives in an inner block, so it is gone before the paint context it was made from
    // is released.
    PaintContext target = get_dc(window);
    {
        DeviceContext window_context(target);
        MemoryContext memory(picture);
        EXPECT_TRUE(window_context.bit_blt({0, 0, 32, 32}, memory.context(), {0, 0}));
    }
    release_dc(window, target);

    // Reads through a newly fetched context, which shows that the picture is on the window's
    // surface and not just in the context that drew it. Columns 15 and 16 lie on either side of
    // the colour boundary.
    PaintContext reader = get_dc(window);
    {
        DeviceContext context(reader);
        EXPECT_EQ(context.get_pixel({0, 0}), colours::red);
        EXPECT_EQ(context.get_pixel({15, 31}), colours::red);
        EXPECT_EQ(context.get_pixel({16, 0}), colours::white);
        EXPECT_EQ(context.get_pixel({31, 31}), colours::white);
    }
    release_dc(window, reader);
    destroy_window(window);
}
