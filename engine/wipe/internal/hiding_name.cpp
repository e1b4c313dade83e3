/*
 * Cuts the path after its last backslash, else after a drive colon: C:\DIR\A.TXT keeps C:\DIR\,
 * C:A.TXT keeps C:, A.TXT keeps nothing.
 */
#include "engine/wipe/internal/hiding_name.h"

namespace engine {

std::string hiding_name(std::string_view dos_path)
{
    std::size_t directory_end = dos_path.rfind('\\');
    if (directory_end != std::string_view::npos)
        directory_end += 1;
    else if (dos_path.size() >= 2 && dos_path[1] == ':')
        directory_end = 2;
    else
        directory_end = 0;
    std::string name(dos_path.substr(0, directory_end));
    name += '\xFF';
    return name;
}

}
