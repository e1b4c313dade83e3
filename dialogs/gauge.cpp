/*
 * Implements a progress bar as a window class: a framed bar with a filled and an empty part and
 * the percentage written across both. register_gauge_class has to succeed before such windows can
 * be created; it also picks the default colours, which each new window copies into its own
 * GaugeState. GAUGEWNDPROC keeps these states in a map from Create to Destroy and passes the
 * messages in between to handle, which stores or returns values and repaints after most changes.
 * The painted text and the accessibility value both come from gauge_percentage.
 */
#include "dialogs/gauge.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/display_capabilities.h"
#include "platform/ui/window_system.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace dialogs {

using namespace platform::ui;

namespace {

// Holds for the whole class, not for one window. The colours have usable values even before
// registration.
struct Registration {
    bool done = false;
    ColourRef foreground = colours::blue;
    ColourRef background = colours::white;
};

Registration& registration()
{
    static Registration value;
    return value;
}

// The state blocks of the living gauges, by window.
std::map<WindowHandle, GaugeState>& state_blocks()
{
    static std::map<WindowHandle, GaugeState> blocks;
    return blocks;
}

// update_window paints at once instead of waiting for the message loop, so the bar also moves
// during long work that handles no messages. The background isn't erased, because paint_gauge
// covers the whole area itself; erasing would flicker.
void repaint(WindowHandle window)
{
    invalidate_rect(window, std::nullopt, false);
    update_window(window);
    notify_accessible_value_changed(window);
}

// A window without a state block, such as one already destroyed, reads as 0.
int shown_percentage(WindowHandle window)
{
    auto found = state_blocks().find(window);
    return found == state_blocks().end() ? 0 : gauge_percentage(found->second);
}

void paint(WindowHandle window, const GaugeState& state)
{
    PaintStruct paint_area;
    PaintContext context = begin_paint(window, paint_area);
    {
        // Lives in a block of its own so that it is gone before end_paint gives the context back.
        DeviceContext device(context);
        paint_gauge(device, get_client_rect(window), state);
    }
    end_paint(window, paint_area);
}

// Message numbers as plain numbers, so that the user range can be switched on.
constexpr std::uint32_t number(MessageId id)
{
    return static_cast<std::uint32_t>(id);
}

// Positions are stored as they come, even beyond the range, and get_position returns them
// unchanged; the limit is applied only when the percentage or the bar is worked out.
MessageResult handle(WindowHandle window, GaugeState& state, MessageId message, WordParam word, LongParam long_parameter)
{
    auto word16 = static_cast<std::uint16_t>(word);
    switch (number(message)) {
    case number(gauge_message::set_range):
        state.range = word16;
        repaint(window);
        return 0;
    case number(gauge_message::get_range):
        return state.range;
    case number(gauge_message::set_position):
        state.position = word16;
        repaint(window);
        return 0;
    case number(gauge_message::get_position):
        return state.position;
    case number(gauge_message::set_orientation):
        state.orientation = static_cast<std::int16_t>(word16);
        repaint(window);
        return 0;
    case number(gauge_message::get_orientation):
        return state.orientation;
    case number(gauge_message::set_foreground):
        // Colours are stored without a repaint and show with the next one, so both can be set
        // without painting in between.
        state.foreground = static_cast<ColourRef>(long_parameter);
        return 0;
    case number(gauge_message::get_background):
        return state.background;
    case number(gauge_message::set_background):
        state.background = static_cast<ColourRef>(long_parameter);
        return 0;
    case number(gauge_message::get_foreground):
        return state.foreground;
    case number(gauge_message::set_width_a):
        state.width_a = static_cast<std::int16_t>(word16);
        repaint(window);
        return 0;
    case number(gauge_message::get_width_a):
        return state.width_a;
    case number(gauge_message::set_width_b):
        state.width_b = static_cast<std::int16_t>(word16);
        repaint(window);
        return 0;
    case number(gauge_message::get_width_b):
        return state.width_b;
    case number(gauge_message::step):
        // Wraps at 16 bits: 65530 plus 10 becomes 4, and a step of 65535 moves back by one.
        state.position = static_cast<std::uint16_t>(state.position + word16);
        repaint(window);
        return 0;
    case number(MessageId::SetFont):
        state.font = FontHandle{word};
        // The low word of the long parameter tells whether to redraw at once. Unlike in repaint,
        // the background is erased here.
        if (static_cast<std::uint16_t>(long_parameter) != 0) {
            invalidate_rect(window, std::nullopt, true);
            update_window(window);
        }
        return 0;
    case number(MessageId::GetFont):
        return state.font.value;
    case number(MessageId::Paint):
        paint(window, state);
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

}

bool register_gauge_class()
{
    Registration& done = registration();
    // A window system reset since (tests) has dropped the class.
    if (done.done && is_class_registered(gauge_class_name))
        return true;
    // The display is asked first, so that a failure leaves no class behind.
    std::optional<DisplayCapabilities> display = display_capabilities();
    if (!display)
        return false;
    if (!register_class({std::string(gauge_class_name), GAUGEWNDPROC, StandardCursor::Arrow, BackgroundBrush::White}))
        return false;
    set_class_accessibility(gauge_class_name, {AccessibleKind::ProgressIndicator, shown_percentage});
    // Only gauges created from now on take these colours, since Create copies them.
    done.foreground = display->monochrome() ? colours::white : colours::blue;
    done.background = display->monochrome() ? colours::black : colours::white;
    // Set last, so that a call that failed on the way is carried out in full the next time.
    done.done = true;
    return true;
}

ColourRef gauge_default_foreground()
{
    return registration().foreground;
}

ColourRef gauge_default_background()
{
    return registration().background;
}

MessageResult GAUGEWNDPROC(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    auto& blocks = state_blocks();
    if (message == MessageId::Create) {
        GaugeState fresh;
        fresh.foreground = registration().foreground;
        fresh.background = registration().background;
        blocks[window] = fresh;
        // The state block has to be in the map by now, because this message comes straight back to
        // this procedure and is looked up there. The zero redraw flag keeps it from painting.
        send_message(window, MessageId::SetFont, 0, 0);
        return default_window_procedure(window, message, word, long_parameter);
    }
    if (message == MessageId::Destroy) {
        blocks.erase(window);
        return default_window_procedure(window, message, word, long_parameter);
    }
    // Windows also sends messages before Create and after Destroy, when there is no state block;
    // they get the default handling.
    auto found = blocks.find(window);
    if (found == blocks.end())
        return default_window_procedure(window, message, word, long_parameter);
    return handle(window, found->second, message, word, long_parameter);
}

// A range of 0 counts as 1, which avoids a division by zero. Positions beyond the range give 100,
// and fractions are dropped: 2 of 3 gives 66. The product is at most 65535 * 100, which fits in 32
// bits.
int gauge_percentage(const GaugeState& state)
{
    std::uint32_t range = state.range == 0 ? 1 : state.range;
    std::uint32_t position = state.position > range ? range : state.position;
    return int(position * 100 / range);
}

void paint_gauge(DeviceContext& context, Rect client, const GaugeState& state)
{
    context.set_text_colour(state.foreground);
    context.set_background_colour(state.background);

    context.frame_rect(client, stock::black_brush);
    // Leaves one pixel on each side for the frame. In a very small window this turns negative, so
    // the sizes below are held at 0.
    Rect inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    std::uint32_t w = std::uint32_t(std::max(inner.width(), 0));
    std::uint32_t h = std::uint32_t(std::max(inner.height(), 0));

    std::uint32_t range = state.range == 0 ? 1 : state.range;
    std::uint32_t position = state.position > range ? range : state.position;
    // An inner width of 198 at position 50 of 200 gives 198 * 50 / 200 = 49 pixels, rounded down.
    // As the position is limited to the range, the bar can't outgrow the inner area.
    int filled_width = int(w * position / range);
    int filled_height = int(h * position / range);

    Rect filled = inner;
    Rect empty = inner;
    // Both parts share one edge and so cover the inner area without gap or overlap. An unknown
    // orientation fills from left to right.
    switch (state.orientation) {
    case gauge_orientation::right_to_left:
        filled.left = inner.right - filled_width;
        empty.right = filled.left;
        break;
    case gauge_orientation::bottom_to_top:
        filled.top = inner.bottom - filled_height;
        empty.bottom = filled.top;
        break;
    case gauge_orientation::top_to_bottom:
        filled.bottom = inner.top + filled_height;
        empty.top = filled.bottom;
        break;
    default:
        filled.right = inner.left + filled_width;
        empty.left = filled.right;
        break;
    }

    FontHandle previous = context.select_font(state.font);
    char text[16];
    // Padded to three digits, so that the text keeps four characters and stays in place as the
    // number grows.
    std::snprintf(text, sizeof text, "%3d%%", gauge_percentage(state));
    Size extent = context.text_extent(text);
    // Centred in 16-bit unsigned arithmetic; coordinates are 16-bit signed.
    auto x = std::int16_t(std::uint16_t(std::uint16_t(w - std::uint32_t(extent.width)) / 2 + 1));
    auto y = std::int16_t(std::uint16_t(std::uint16_t(h - std::uint32_t(extent.height)) / 2 + 1));

    // The text is drawn twice at the same spot, each time clipped to one part, which the opaque
    // option also fills with the background colour. With the colours swapped for the second call,
    // a digit crossed by the bar's edge changes colour exactly there.
    unsigned options = text_option::opaque | text_option::clipped;
    context.ext_text_out(client.left + x, client.top + y, options, empty, text);
    context.set_background_colour(state.foreground);
    context.set_text_colour(state.background);
    context.ext_text_out(client.left + x, client.top + y, options, filled, text);
    // The gauge's font must not stay selected in a context that goes back to the caller.
    context.select_font(previous);
}

}
