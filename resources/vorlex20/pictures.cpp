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
        bool numbered = !picture.name.empty()
            && std::all_of(picture.name.begin(), picture.name.end(), [](unsigned char c) { return std::isdigit(c); });
        if (numbered)
            all = platform::ui::register_bitmap(std::stoi(std::string(picture.name)), picture.png) && all;
        else
            all = platform::ui::register_icon(picture.name, picture.png) && all;
    }
    return all;
}

}
