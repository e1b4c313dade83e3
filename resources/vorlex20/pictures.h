#pragma once

#include <optional>
#include <span>
#include <string_view>

// The main program's pictures, PNG files of resources/vorlex20/pictures
// compiled into the program: runner pictures 100 to 108, message pictures
// 901, 902 and 904 (with "901@2x" ... their drawings with twice the pixels),
// button faces (button number + k x 1000) and the icons "VORLEX20", "D" and
// "FILE".
namespace resources {

struct EmbeddedPicture {
    std::string_view name;      // the number, or the icon's name
    std::string_view png;
};

std::span<const EmbeddedPicture> vorlex20_pictures();
std::optional<std::string_view> vorlex20_picture(std::string_view name);

// Hands every numbered picture to the window system's bitmap store and every
// icon to its icon store; false when one of them was refused.
bool register_vorlex20_pictures();

}
