#pragma once

#include <span>
#include <string_view>

// The main program's menus and accelerator tables, the text files of
// resources/vorlex20/menus and resources/vorlex20/accelerators compiled into
// the program (formats in platform/ui/menu_template.h and accelerator.h).
namespace resources {

std::span<const std::string_view> vorlex20_menu_texts();
std::span<const std::string_view> vorlex20_accelerator_texts();

}
