/*
 * Gives the embedded menu and accelerator texts names in the resources namespace, as two separate
 * lists.
 */
#include "resources/vorlex20/menus.h"

std::span<const std::string_view> vorlex20_menus_table();
std::span<const std::string_view> vorlex20_accelerators_table();

namespace resources {

std::span<const std::string_view> vorlex20_menu_texts()
{
    return vorlex20_menus_table();
}

std::span<const std::string_view> vorlex20_accelerator_texts()
{
    return vorlex20_accelerators_table();
}

}
