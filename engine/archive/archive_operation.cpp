/*
 * Dispatches on the mode letter and passes the chosen routine's result through; listing needs only
 * the archive path, and an unknown letter does nothing and returns 0.
 */
#include "engine/archive/archive_operation.h"

#include "engine/archive/internal/archive_add.h"
#include "engine/archive/internal/archive_extract.h"
#include "engine/archive/internal/archive_list.h"

namespace engine {

int archive_operation(char mode, const std::string& archive_path, const std::vector<std::string>& names,
                      const std::vector<std::uint64_t>& sizes)
{
    switch (mode) {
    case 'A':
        return add_to_archive(archive_path, names, sizes);
    case 'X':
        return extract_from_archive(archive_path, names, sizes);
    case 'L':
        return list_archive(archive_path);
    default:
        return 0;
    }
}

}
