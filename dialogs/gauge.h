#pragma once

#include "platform/ui/colour_ref.h"
#include "platform/ui/device_context.h"
#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>
#include <string_view>

// The progress bar of the operation dialogs: a framed bar that fills in one
// of four directions, with the percentage centred in it, its digits in the
// opposite colours where the filled part lies under them.
namespace dialogs {

constexpr std::string_view gauge_class_name = "zYzGauge";

namespace gauge_message {
using platform::ui::user_message;
constexpr auto set_range = user_message(0);        // word: range
constexpr auto get_range = user_message(1);
constexpr auto set_position = user_message(2);     // word: position
constexpr auto get_position = user_message(3);
constexpr auto set_orientation = user_message(4);  // word: 0 to 3
constexpr auto get_orientation = user_message(5);
constexpr auto set_foreground = user_message(6);   // long: colour; shown at the next paint
constexpr auto get_background = user_message(7);
constexpr auto set_background = user_message(8);   // long: colour; shown at the next paint
constexpr auto get_foreground = user_message(9);
constexpr auto set_width_a = user_message(10);
constexpr auto get_width_a = user_message(11);
constexpr auto set_width_b = user_message(12);
constexpr auto get_width_b = user_message(13);
constexpr auto step = user_message(14);            // word: added to the position
}

namespace gauge_orientation {
constexpr std::int16_t left_to_right = 0;
constexpr std::int16_t right_to_left = 1;
constexpr std::int16_t bottom_to_top = 2;
constexpr std::int16_t top_to_bottom = 3;
}

struct GaugeState {
    std::uint16_t range = 100;
    std::uint16_t position = 0;
    std::int16_t orientation = gauge_orientation::left_to_right;
    std::int16_t width_a = 2;
    std::int16_t width_b = 2;
    platform::ui::FontHandle font;     // empty: the stock system font
    platform::ui::ColourRef foreground = 0;
    platform::ui::ColourRef background = 0;
};

// Once at start-up, before any window; a second call succeeds at once.
// False when the class cannot be registered or the display cannot be asked.
bool register_gauge_class();

// The default colours chosen by the registration (blue on white, white on
// black for a monochrome display).
platform::ui::ColourRef gauge_default_foreground();
platform::ui::ColourRef gauge_default_background();

platform::ui::MessageResult GAUGEWNDPROC(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                         platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// The percentage the gauge shows: the position (at most the range) of the range.
int gauge_percentage(const GaugeState& state);

// Draws the whole client rectangle (frame, bar, percentage) of a gauge in that state.
void paint_gauge(platform::ui::DeviceContext& context, platform::ui::Rect client, const GaugeState& state);

}
