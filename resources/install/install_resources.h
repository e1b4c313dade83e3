#pragma once

#include "platform/text_and_time/string_table.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The installer's resources, kept apart from the main program's: its string
// table (resources/install/strings.txt), its dialog templates 11, 16, 19 and
// 400 (resources/install/dialogs) and its icons, "1" (the installer's own)
// and "Disk" (resources/install/pictures, made by tools/pictures).
namespace resources::install {

struct EmbeddedPicture {
    std::string_view name;      // the icon's name
    std::string_view png;
};

// Loaded once. Tests may remove entries to drive the paths on which a string cannot be loaded.
platform::StringTable& strings();
// A string of the table; empty when it is missing.
std::string string_text(int id);

std::span<const std::string_view> dialog_texts();
std::span<const EmbeddedPicture> pictures();

// Hands the templates to the dialog store; the messages of those that failed.
std::vector<std::string> load_dialog_templates();
// Hands every icon to the window system's icon store; false when one was refused.
bool register_icons();

}
