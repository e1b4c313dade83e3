#pragma once

#include <span>
#include <string_view>

// The main program's dialog templates, the text files of
// resources/vorlex20/dialogs compiled into the program (format in
// platform/ui/dialog_template.h).
namespace resources {

std::span<const std::string_view> vorlex20_dialog_texts();

}
