#pragma once

#include "platform/ui/colour_ref.h"
#include "platform/ui/device_context.h"
#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstdint>
#include <string_view>

// The installer's progress bar (class "PRO"): a framed bar with the
// percentage in its middle, white on the filled part and in the bar colour
// over the rest.
namespace installer {

constexpr std::string_view progress_bar_class_name = "PRO";

namespace progress_bar_message {
using platform::ui::user_message;
constexpr auto set_range = user_message(0);      // word: range
constexpr auto set_position = user_message(2);   // word: position
constexpr auto advance = user_message(4);        // word: added to the position
}

// What the window's 4 extra bytes hold.
struct ProgressBarState {
    std::uint16_t range = 100;
    std::uint16_t position = 0;
};

// Once at start-up; false when the class cannot be registered.
bool register_progress_bar_class();
// Colour A is white; colour B blue, black on a monochrome display. Shared by every bar.
void choose_progress_bar_colours(bool monochrome);
platform::ui::ColourRef progress_bar_colour_a();
platform::ui::ColourRef progress_bar_colour_b();

platform::ui::MessageResult PROBARPROC(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                       platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// The bar's state; the default one for a window that is no bar.
ProgressBarState progress_bar_state(platform::ui::WindowHandle window);
// The percentage the bar shows: the position (at most the range) of the range, range 0 taken as 1.
int progress_bar_percentage(const ProgressBarState& state);
// Draws the whole client rectangle of a bar in that state.
void paint_progress_bar(platform::ui::DeviceContext& context, platform::ui::Rect client, const ProgressBarState& state);

}
