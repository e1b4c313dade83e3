/*
 * Gives the installer's texts by number from the string resources.
 */
#include "installer/installer_texts.h"

#include "resources/install/install_resources.h"

namespace installer {

std::string installer_string(int id)
{
    return resources::install::string_text(id);
}

}
