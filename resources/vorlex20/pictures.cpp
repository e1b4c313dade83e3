/*
 * Looks up embedded PNG pictures by name and registers them with the window system, where the form
 * of a picture's name decides which store receives it. Lookup and registration walk the same
 * table.
 */
#include "resources/vorlex20/pictures.h"

#include "platform/ui/bitmaps.h"

#include <algorithm>
#include <cctype>
#include <string>

std::span<const resources::EmbeddedPicture> vorlex20_picture_table();

namespace resources {

std::span<const EmbeddedPicture> vorlex20_pictures()
{
    return vorlex20_picture_table();
}

std::optional<std::string_view> vorlex20_picture(std::string_view name)
{
    for (const EmbeddedPicture& picture : vorlex20_pictures())
        if (picture.name == name)
            return picture.png;
    return std::nullopt;
}

bool register_vorlex20_pictures()
{
    bool all = true;
    for (const EmbeddedPicture& picture : vorlex20_pictures()) {
        // "N" is picture N, "N@2x" its drawing with twice the pixels each way; any other name is an icon.
        std::string_view name = picture.name;
        // Without an "@" the position is npos and substr(0, npos) is the whole name. "901@2x"
        // gives position 3 and number "901"; "FILE" gives "FILE", which is not all digits and so
        // counts as an icon name.
        std::size_t at = name.find('@');
        std::string_view number = name.substr(0, at);
        bool numbered = !number.empty()
            && std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!numbered) {
            // The call stands before "&& all" so that it still runs after an earlier refusal; the
            // other way round, the first failure would keep all later pictures from being
            // registered.
            all = platform::ui::register_icon(picture.name, picture.png) && all;
            continue;
        }
        int value = std::stoi(std::string(number));
        if (at == std::string_view::npos)
            all = platform::ui::register_bitmap(value, picture.png) && all;
        else if (name.substr(at) == "@2x")
            all = platform::ui::register_dense_bitmap(value, 2, picture.png) && all;
    }
    return all;
}

}
