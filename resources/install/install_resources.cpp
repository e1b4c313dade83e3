/*
 * Hands embedded strings, dialog texts and pictures to the platform layer, which parses or
 * registers them only on request.
 */
#include "resources/install/install_resources.h"

#include "platform/ui/bitmaps.h"
#include "platform/ui/dialogs.h"

std::string_view install_string_table_text();
std::span<const std::string_view> install_dialog_table();
std::span<const resources::install::EmbeddedPicture> install_picture_table();

namespace resources::install {

platform::StringTable& strings()
{
    // Parsed on the first call; later calls share this table.
    static platform::StringTable table = platform::StringTable::parse(install_string_table_text());
    return table;
}

std::string string_text(int id)
{
    return strings().load(id).value_or(std::string());
}

std::span<const std::string_view> dialog_texts()
{
    return install_dialog_table();
}

std::span<const EmbeddedPicture> pictures()
{
    return install_picture_table();
}

std::vector<std::string> load_dialog_templates()
{
    // The two ends come from separate calls, so both must view the same table.
    std::vector<std::string_view> texts(dialog_texts().begin(), dialog_texts().end());
    return platform::ui::load_dialog_templates(texts);
}

bool register_icons()
{
    bool all = true;
    // Registering comes left of &&, so one failure does not skip the pictures after it.
    for (const EmbeddedPicture& picture : pictures())
        all = platform::ui::register_icon(picture.name, picture.png) && all;
    return all;
}

}
