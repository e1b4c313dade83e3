/*
 * Gives the embedded dialog template texts a name in the resources namespace.
 */
#include "resources/vorlex20/dialog_templates.h"

std::span<const std::string_view> vorlex20_dialog_table();

namespace resources {

std::span<const std::string_view> vorlex20_dialog_texts()
{
    return vorlex20_dialog_table();
}

}
