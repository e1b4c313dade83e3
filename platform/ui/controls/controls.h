/*
 * Supplies the class names and style bits by which the control code tells what a window is and how
 * it should look. The same number means different things in different classes, so the class has to
 * be known before the style is read. Some values are numbers to compare and others are single bits
 * to combine.
 */
#pragma once

// The built-in control classes and their styles (the old platform's bits),
// and the custom-control classes with a look of our own.

#include <cstdint>
#include <string_view>

namespace platform::ui {

namespace control_class {
constexpr std::string_view button = "BUTTON";
constexpr std::string_view edit = "EDIT";
constexpr std::string_view static_text = "STATIC";
constexpr std::string_view list_box = "LISTBOX";
// paint_face draws its sunken inner line for this class but not for plain_dialog.
constexpr std::string_view dialog = "BorDlg";        // grey chiselled face
constexpr std::string_view plain_dialog = "#32770";
// The button code uses k = 1 for the normal face, 3 for pressed and 5 for focused.
constexpr std::string_view bitmap_button = "BorBtn"; // faces: bitmap id + k * 1000
// This class and the radio class turn a kind of 0x00 into their automatic kind.
constexpr std::string_view check_box = "BorCheck";
constexpr std::string_view radio_button = "BorRadio";
constexpr std::string_view shade = "BorShade";       // frames and lines
constexpr std::string_view bor_static = "BorStatic";
}

namespace static_style {
constexpr std::uint32_t left = 0x00;
constexpr std::uint32_t center = 0x01;
constexpr std::uint32_t right = 0x02;
constexpr std::uint32_t icon = 0x03;     // the text names the icon
constexpr std::uint32_t black_rectangle = 0x04;
constexpr std::uint32_t grey_rectangle = 0x05;
constexpr std::uint32_t white_rectangle = 0x06;
constexpr std::uint32_t black_frame = 0x07;
constexpr std::uint32_t grey_frame = 0x08;
constexpr std::uint32_t white_frame = 0x09;
constexpr std::uint32_t simple = 0x0B;
constexpr std::uint32_t left_no_word_wrap = 0x0C;
// The kinds under this mask are numbers, not flags: icon is 0x03, yet it is not center and right
// together. Mask first, then compare for equality.
constexpr std::uint32_t kind_mask = 0x0F;
constexpr std::uint32_t no_prefix = 0x80;
}

namespace edit_style {
// Being zero, it cannot be tested with '&'; it is what remains when neither center nor right is
// set.
constexpr std::uint32_t left = 0x0000;
constexpr std::uint32_t center = 0x0001;
constexpr std::uint32_t right = 0x0002;
constexpr std::uint32_t multiline = 0x0004;
constexpr std::uint32_t upper_case = 0x0008;
constexpr std::uint32_t lower_case = 0x0010;
constexpr std::uint32_t password = 0x0020;
constexpr std::uint32_t auto_horizontal_scroll = 0x0080;
constexpr std::uint32_t oem_convert = 0x0400;
constexpr std::uint32_t read_only = 0x0800;
}

namespace button_style {
constexpr std::uint32_t push = 0x00;
constexpr std::uint32_t default_push = 0x01;
constexpr std::uint32_t check_box = 0x02;
constexpr std::uint32_t auto_check_box = 0x03;
constexpr std::uint32_t radio = 0x04;
constexpr std::uint32_t three_state = 0x05;
constexpr std::uint32_t auto_three_state = 0x06;
constexpr std::uint32_t group_box = 0x07;
constexpr std::uint32_t auto_radio = 0x09;
// Mask and compare here too: auto_check_box, 0x03, contains the bits of both default_push and
// check_box.
constexpr std::uint32_t kind_mask = 0x0F;
// Lies outside kind_mask, so it survives a change of kind.
constexpr std::uint32_t left_text = 0x20;
// BorBtn: only the bitmap face, no text or frame.
constexpr std::uint32_t bitmap_only = 0x8000;
}

namespace shade_style {
// Plain numbers again: vertical_dip is 3, which as bits would be group and horizontal_dip
// together.
constexpr std::uint32_t group = 1;          // recessed frame
constexpr std::uint32_t horizontal_dip = 2; // recessed line
constexpr std::uint32_t vertical_dip = 3;
constexpr std::uint32_t horizontal_bump = 4;
constexpr std::uint32_t vertical_bump = 5;
constexpr std::uint32_t raised_group = 6;
}

namespace list_style {
// Single bits from here on, free to combine: notify with sort is 0x0003.
constexpr std::uint32_t notify = 0x0001;
constexpr std::uint32_t sort = 0x0002;
constexpr std::uint32_t no_redraw = 0x0004;
constexpr std::uint32_t multiple_selection = 0x0008;
constexpr std::uint32_t has_strings = 0x0040;
constexpr std::uint32_t use_tab_stops = 0x0080;
constexpr std::uint32_t no_integral_height = 0x0100;
constexpr std::uint32_t extended_selection = 0x0800;
}

namespace dialog_style {
constexpr std::uint32_t set_font = 0x40;
constexpr std::uint32_t modal_frame = 0x80;
}

}
