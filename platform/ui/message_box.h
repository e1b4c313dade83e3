#pragma once

// The old platform's MessageBox: a small modal dialog with a text, an icon
// and a fixed set of buttons, made without a template of the program's own.

#include "platform/ui/handles.h"

#include <cstdint>
#include <string_view>

namespace platform::ui {

namespace message_box_style {
constexpr std::uint32_t ok = 0x0000;
constexpr std::uint32_t ok_cancel = 0x0001;
constexpr std::uint32_t abort_retry_ignore = 0x0002;
constexpr std::uint32_t yes_no_cancel = 0x0003;
constexpr std::uint32_t yes_no = 0x0004;
constexpr std::uint32_t retry_cancel = 0x0005;
constexpr std::uint32_t buttons_mask = 0x000F;
constexpr std::uint32_t icon_hand = 0x0010;
constexpr std::uint32_t icon_question = 0x0020;
constexpr std::uint32_t icon_exclamation = 0x0030;
constexpr std::uint32_t icon_asterisk = 0x0040;
constexpr std::uint32_t icon_mask = 0x00F0;
constexpr std::uint32_t default_button_2 = 0x0100;
constexpr std::uint32_t default_button_3 = 0x0200;
constexpr std::uint32_t default_mask = 0x0F00;
constexpr std::uint32_t system_modal = 0x1000;
constexpr std::uint32_t task_modal = 0x2000;
}

// The number the box's dialog carries, so that tests can expect it; no
// program template uses it.
constexpr int message_box_template_number = 30000;
// Control ids inside the box besides its buttons (the command ids 1 to 7).
constexpr int message_box_text_id = 0xFFFF;
constexpr int message_box_icon_id = 0xFFFE;

// Shows the text (ANSI; "\n" breaks a line) with the caption ("Fehler" when
// empty) and returns the id of the button chosen (id_ok ... id_no), or 0
// when the box could not be shown. Escape chooses Cancel, or OK in a box
// with OK alone. A box without an owner disables the program's other
// top-level windows while it is shown (the system- and task-modal styles
// change nothing more); otherwise the owner is disabled, as with every modal
// dialog. Afterwards the window active before is active again.
int message_box(WindowHandle owner, std::string_view text, std::string_view caption, std::uint32_t style);

}
