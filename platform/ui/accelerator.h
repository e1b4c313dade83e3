#pragma once

// Accelerator tables: keys that give a command to a window without going
// through its menu. Text form, one table per file:
//
//   accelerators Accelerators
//   #   key   command  modifiers
//   key F1    900
//   key "a"   901      alt
//   end
//
// A key named without quotes is a virtual key (F1..F12, A..Z, 0..9, Enter,
// Escape, Tab, Back, Space, Insert, Delete, Home, End, PageUp, PageDown,
// Left, Up, Right, Down) and matches the key's press with exactly the named
// modifiers (shift, control, alt) held. A quoted character matches that
// typed character (Char, or SystemChar with alt). Table names compare
// ignoring case.

#include "platform/ui/message.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct Accelerator {
    int key = 0;                // virtual key, or the ANSI character
    bool virtual_key = true;
    bool shift = false;
    bool control = false;
    bool alt = false;
    int command = 0;
};

struct AcceleratorTable {
    std::string name;
    std::vector<Accelerator> entries;
    bool empty() const { return entries.empty(); }
};

struct AcceleratorParse {
    std::vector<AcceleratorTable> tables;
    std::vector<std::string> errors;    // "line N: what is wrong"
};

AcceleratorParse parse_accelerator_tables(std::string_view utf8_text);

// Accelerator store: the program loads its texts once at start. Returns the
// messages of the texts that failed.
std::vector<std::string> load_accelerator_resources(const std::vector<std::string_view>& texts);
// The table of that name; an empty table when there is none.
AcceleratorTable load_accelerators(std::string_view name);

// When the message is a key of the table, sends the window Command with the
// entry's command (long parameter: accelerator_command in the high word) and
// returns true. Keys of other top-level windows, and commands whose item in
// the window's menu is grayed or disabled, are passed over (false).
bool translate_accelerator(WindowHandle window, const AcceleratorTable& table, const Message& message);

// High word of a command's long parameter when it came from an accelerator.
constexpr int accelerator_command = 1;

}
