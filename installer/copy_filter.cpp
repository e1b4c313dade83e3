/*
 * Judges an entry by its file name alone, so a "*" further inside the name does not exclude it.
 */
#include "installer/copy_filter.h"

#include "installer/script_lookups.h"
#include "installer/script_paths.h"

#include <string>

namespace installer {

bool copied_by_installer(std::string_view entry)
{
    std::string specification;
    get_field(entry, 1, specification);
    return !name_part(specification).starts_with('*');
}

}
