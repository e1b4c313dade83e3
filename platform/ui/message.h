#pragma once

#include "platform/ui/handles.h"

#include <cstdint>

// Messages of the window system. The numbers are those of the old platform,
// because the program relies on them (user messages of its own classes,
// command ids, notification codes in the high word of the long parameter).
namespace platform::ui {

using WordParam = std::uint32_t;
// Wide enough for a pointer: messages that pass text pass a `const char*`
// (zero-terminated) or, to receive text, a `std::string*`.
using LongParam = std::intptr_t;
using MessageResult = std::intptr_t;

enum class MessageId : std::uint32_t {
    Null = 0x0000,
    Create = 0x0001,
    Destroy = 0x0002,
    Move = 0x0003,
    Size = 0x0005,
    Activate = 0x0006,
    SetFocus = 0x0007,
    KillFocus = 0x0008,
    Enable = 0x000A,
    SetText = 0x000C,           // long: const char* (ANSI)
    GetText = 0x000D,           // word: maximum incl. terminator, long: std::string*
    GetTextLength = 0x000E,
    Paint = 0x000F,
    Close = 0x0010,
    Quit = 0x0012,
    EraseBackground = 0x0014,
    ShowWindow = 0x0018,
    SetCursor = 0x0020,         // word: the window under the pointer
    NextDialogControl = 0x0028,
    SetFont = 0x0030,           // word: FontHandle value, long: redraw
    GetFont = 0x0031,
    KeyDown = 0x0100,           // word: virtual key
    KeyUp = 0x0101,
    Char = 0x0102,              // word: character (ANSI)
    SystemKeyDown = 0x0104,     // keys with Alt held
    SystemKeyUp = 0x0105,
    SystemChar = 0x0106,
    InitDialog = 0x0110,        // word: control to get the focus
    Command = 0x0111,           // word: id; long: control (low word) and notification (high word)
    SystemCommand = 0x0112,
    Timer = 0x0113,             // word: timer id
    InitMenu = 0x0116,          // word: the menu bar's MenuHandle value
    InitMenuPopup = 0x0117,     // word: the popup's MenuHandle value; long: its position (low word)
    MenuSelect = 0x011F,        // word: item id or popup MenuHandle value; long: flags (low word), menu (high word)
    MouseMove = 0x0200,         // long: x (low word), y (high word) in client coordinates
    LeftButtonDown = 0x0201,
    LeftButtonUp = 0x0202,
    LeftButtonDoubleClick = 0x0203,
    RightButtonDown = 0x0204,
    RightButtonUp = 0x0205,
    // Dynamic data exchange (dde.h): word: the sending window.
    DdeInitiate = 0x03E0,       // long: application atom (low word), topic atom (high word); sent
    DdeTerminate = 0x03E1,
    DdeAdvise = 0x03E2,
    DdeUnadvise = 0x03E3,
    DdeAck = 0x03E4,            // long: as the initiate, or status (low word) and the block acknowledged (high word)
    DdeData = 0x03E5,
    DdeRequest = 0x03E6,
    DdePoke = 0x03E7,
    DdeExecute = 0x03E8,        // long: 0 (low word), the command text's global block (high word)
    User = 0x0400,
};

constexpr MessageId user_message(std::uint32_t n)
{
    return static_cast<MessageId>(static_cast<std::uint32_t>(MessageId::User) + n);
}

// A message as a plain number, so that one switch can take the system's
// messages and a class's own messages of the user range alike.
constexpr std::uint32_t message_number(MessageId id)
{
    return static_cast<std::uint32_t>(id);
}

// Control messages (sent to one control, so they share the user range).
namespace edit_message {
constexpr MessageId get_selection = user_message(0);
constexpr MessageId set_selection = user_message(1);   // long: start (low word), end (high word)
constexpr MessageId limit_text = user_message(21);     // word: maximum characters, 0 = none
}
namespace button_message {
constexpr MessageId get_check = user_message(0);
constexpr MessageId set_check = user_message(1);       // word: 0 or 1
constexpr MessageId get_state = user_message(2);
constexpr MessageId set_state = user_message(3);       // word: pressed look
constexpr MessageId set_style = user_message(4);       // word: push or default push
}
namespace dialog_message {
constexpr MessageId get_default_id = user_message(0);  // result: id in the low word, 0x534B in the high word
constexpr MessageId set_default_id = user_message(1);
}
namespace list_message {
constexpr MessageId add_string = user_message(1);      // long: const char*
constexpr MessageId insert_string = user_message(2);   // word: index (-1 = end), long: const char*
constexpr MessageId delete_string = user_message(3);   // word: index
constexpr MessageId reset_content = user_message(5);
constexpr MessageId set_selection = user_message(6);   // word: 1 mark / 0 unmark, long: index (-1 = all); multiple kinds
constexpr MessageId set_current_selection = user_message(7); // word: index, -1 = none; single kind
constexpr MessageId get_selection = user_message(8);   // word: index
constexpr MessageId get_current_selection = user_message(9);
constexpr MessageId get_text = user_message(10);       // word: index, long: std::string*
constexpr MessageId get_text_length = user_message(11);
constexpr MessageId get_count = user_message(12);
constexpr MessageId select_string = user_message(13);  // word: start after (-1 = from the top), long: const char* prefix
constexpr MessageId directory = user_message(14);      // word: attributes, long: const char* pattern
constexpr MessageId get_top_index = user_message(15);
constexpr MessageId find_string = user_message(16);    // word: start after, long: const char* prefix
constexpr MessageId get_selection_count = user_message(17);
constexpr MessageId get_selected_items = user_message(18); // word: maximum, long: std::vector<int>*
constexpr MessageId set_top_index = user_message(24);
constexpr MessageId get_item_data = user_message(26);
constexpr MessageId set_item_data = user_message(27);
constexpr MessageId get_caret_index = user_message(32);
constexpr MessageId find_string_exact = user_message(35);
}

// Results of list-box messages.
constexpr MessageResult list_error = -1;
constexpr MessageResult list_error_space = -2;

// Notification codes: high word of a command's long parameter.
namespace notification {
constexpr int button_clicked = 0;
constexpr int button_double_clicked = 5;
constexpr int edit_set_focus = 0x0100;
constexpr int edit_kill_focus = 0x0200;
constexpr int edit_change = 0x0300;
constexpr int edit_max_text = 0x0501;
constexpr int list_error_space = -2;
constexpr int list_selection_change = 1;
constexpr int list_double_click = 2;
constexpr int list_selection_cancel = 3;
constexpr int list_set_focus = 4;
constexpr int list_kill_focus = 5;
}

// Command ids the dialog manager sends.
constexpr int id_ok = 1;
constexpr int id_cancel = 2;
constexpr int id_abort = 3;
constexpr int id_retry = 4;
constexpr int id_ignore = 5;
constexpr int id_yes = 6;
constexpr int id_no = 7;

// System commands (word parameter of SystemCommand).
constexpr WordParam system_command_close = 0xF060;
constexpr WordParam system_command_key_menu = 0xF100;   // long: the mnemonic character (Alt+letter)

// Virtual key codes of the old platform.
namespace key {
constexpr int back = 0x08;
constexpr int tab = 0x09;
constexpr int enter = 0x0D;
constexpr int shift = 0x10;
constexpr int control = 0x11;
constexpr int alt = 0x12;
constexpr int escape = 0x1B;
constexpr int space = 0x20;
constexpr int page_up = 0x21;
constexpr int page_down = 0x22;
constexpr int end = 0x23;
constexpr int home = 0x24;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
constexpr int insert = 0x2D;
constexpr int del = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr int f1 = 0x70;
constexpr int f3 = 0x72;
constexpr int f4 = 0x73;
constexpr int f10 = 0x79;
constexpr int f12 = 0x7B;
}

struct Message {
    WindowHandle window;
    MessageId id = MessageId::Null;
    WordParam word_parameter = 0;
    LongParam long_parameter = 0;
    std::uint32_t time = 0;     // milliseconds since the window system started
    Point point;                // pointer position on the screen when it was queued
    std::uint32_t input = 0;    // the layer's own reference to the display event behind it
};

constexpr std::uint16_t low_word(LongParam value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t high_word(LongParam value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr LongParam make_long(std::uint16_t low, std::uint16_t high)
{
    return static_cast<LongParam>((static_cast<std::uint32_t>(high) << 16) | low);
}

// The long parameter of a command from a control.
constexpr LongParam command_long_parameter(WindowHandle control, int notification_code)
{
    return make_long(control.value, static_cast<std::uint16_t>(notification_code));
}
constexpr int notification_code(LongParam command_long)
{
    return static_cast<std::int16_t>(high_word(command_long));
}
constexpr WindowHandle command_control(LongParam command_long) { return WindowHandle{low_word(command_long)}; }

}
