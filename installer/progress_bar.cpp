/*
 * Implements the progress bar as a window class whose range and position are kept in a map by
 * window handle. Its messages store new values as they come and repaint at once; the position is
 * limited to the range only when the percentage or the picture is worked out. Accessibility and
 * painting use the same percentage function, so the value announced matches the one drawn. The two
 * colours are shared by all bars.
 */
#include "installer/progress_bar.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/window_system.h"

#include <cstdio>
#include <map>

namespace installer {

using namespace platform::ui;

namespace {

// `a` is the ground of the empty part and the text over the filled part; `b` is the reverse.
struct Colours {
    ColourRef a = colours::white;
    ColourRef b = colours::blue;
};

Colours& bar_colours()
{
    static Colours value;
    return value;
}

// An entry is reset on Create and removed on Destroy, so a reused handle starts with fresh values.
std::map<WindowHandle, ProgressBarState>& bar_states()
{
    static std::map<WindowHandle, ProgressBarState> states;
    return states;
}

// The whole bar at once, without erasing it first.
void repaint(WindowHandle window)
{
    invalidate_rect(window, std::nullopt, false);
    // Paints now instead of waiting for the message loop, so the bar moves even while long work
    // keeps the loop from running.
    update_window(window);
    notify_accessible_value_changed(window);
}

void paint(WindowHandle window, const ProgressBarState& state)
{
    PaintStruct paint_area;
    PaintContext context = begin_paint(window, paint_area);
    {
        // The inner block ends the DeviceContext before end_paint gives the paint context back.
        DeviceContext device(context);
        paint_progress_bar(device, get_client_rect(window), state);
    }
    end_paint(window, paint_area);
}

}

bool register_progress_bar_class()
{
    if (!register_class({std::string(progress_bar_class_name), PROBARPROC, StandardCursor::Arrow,
                         BackgroundBrush::White}))
        return false;
    set_class_accessibility(progress_bar_class_name, {AccessibleKind::ProgressIndicator, [](WindowHandle window) {
                                return progress_bar_percentage(progress_bar_state(window));
                            }});
    return true;
}

void choose_progress_bar_colours(bool monochrome)
{
    bar_colours() = Colours{colours::white, monochrome ? colours::black : colours::blue};
}

ColourRef progress_bar_colour_a()
{
    return bar_colours().a;
}

ColourRef progress_bar_colour_b()
{
    return bar_colours().b;
}

MessageResult PROBARPROC(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    auto& states = bar_states();
    // Range and position are 16 bits wide; higher bits of the parameter are dropped.
    auto word16 = static_cast<std::uint16_t>(word);
    switch (message_number(message)) {
    case message_number(MessageId::Create):
        states[window] = ProgressBarState{};
        return default_window_procedure(window, message, word, long_parameter);
    case message_number(MessageId::Destroy):
        states.erase(window);
        return default_window_procedure(window, message, word, long_parameter);
    case message_number(progress_bar_message::set_range):
        states[window].range = word16;
        repaint(window);
        return 0;
    case message_number(progress_bar_message::set_position):
        states[window].position = word16;
        repaint(window);
        return 0;
    case message_number(progress_bar_message::advance):
        // The sum wraps at 16 bits: 65535 advanced by 1 is 0. A position past the range is stored
        // as it is.
        states[window].position = static_cast<std::uint16_t>(states[window].position + word16);
        repaint(window);
        return 0;
    case message_number(MessageId::Paint):
        paint(window, states[window]);
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

ProgressBarState progress_bar_state(WindowHandle window)
{
    // Unlike the [] of the window procedure, find adds no entry for a window the map does not
    // hold.
    auto found = bar_states().find(window);
    return found == bar_states().end() ? ProgressBarState{} : found->second;
}

int progress_bar_percentage(const ProgressBarState& state)
{
    // A range of 0 counts as 1, which avoids a division by zero: position 0 then gives 0 and a
    // higher one 100. Fractions are cut, so 2 of 3 is 66. The product is at most 6553500 and fits
    // 32 bits.
    std::uint32_t range = state.range == 0 ? 1 : state.range;
    std::uint32_t position = state.position > range ? range : state.position;
    return static_cast<int>(position * 100 / range);
}

void paint_progress_bar(DeviceContext& context, Rect client, const ProgressBarState& state)
{
    context.frame_rect(client, stock::black_brush);
    // Leaves out the one-pixel frame just drawn.
    Rect inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};

    std::uint32_t range = state.range == 0 ? 1 : state.range;
    std::uint32_t position = state.position > range ? range : state.position;
    // The inner right and bottom edges, relative to the client area.
    std::uint32_t right_edge = static_cast<std::uint32_t>(client.width() - 1);
    std::uint32_t bottom_edge = static_cast<std::uint32_t>(client.height() - 1);
    // The column where the empty part begins. In a client area from 0 to 102, right_edge is 101,
    // and 1 of 3 gives 101 / 3 + 1 = 34. Position 0 gives 1, the inner left edge, so the filled
    // part has no width.
    int boundary = client.left + static_cast<int>(position * right_edge / range + 1);

    char text[16];
    // The number is padded to three places, so 5 is drawn as "  5%" and the text keeps four
    // characters up to 100%.
    std::snprintf(text, sizeof text, "%3d%%", progress_bar_percentage(state));
    Size extent = context.text_extent(text);
    // Halved as 16-bit unsigned values; coordinates are 16-bit signed.
    auto x = static_cast<std::int16_t>(static_cast<std::uint16_t>(right_edge - std::uint32_t(extent.width)) / 2);
    auto y = static_cast<std::int16_t>(static_cast<std::uint16_t>(bottom_edge - std::uint32_t(extent.height)) / 2);

    Rect filled{inner.left, inner.top, boundary, inner.bottom};
    Rect empty{boundary, inner.top, inner.right, inner.bottom};
    // The same text is drawn twice at the same place, each time clipped to one part and with the
    // colours swapped, so digits that cross the boundary change colour there. The opaque option
    // fills the rectangle behind the text, and that fill is the bar itself.
    unsigned options = text_option::opaque | text_option::clipped;
    context.set_background_colour(progress_bar_colour_b());
    context.set_text_colour(progress_bar_colour_a());
    context.ext_text_out(client.left + x, client.top + y, options, filled, text);
    context.set_background_colour(progress_bar_colour_a());
    context.set_text_colour(progress_bar_colour_b());
    context.ext_text_out(client.left + x, client.top + y, options, empty, text);
}

}
