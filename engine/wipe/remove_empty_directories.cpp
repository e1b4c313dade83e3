#include "engine/wipe/wipe.h"

#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"
#include "platform/files/file_operations.h"

#include <vector>

namespace engine {

namespace {

std::vector<std::string> subdirectories_to_visit()
{
    std::vector<std::string> names;
    platform::FileFind find;
    platform::FindEntry entry;
    for (platform::DosError found = find.first("*.*", platform::attribute::directory, entry);
         found == platform::DosError::None; found = find.next(entry)) {
        bool directory = (entry.attributes & platform::attribute::directory) != 0;
        if (directory && !entry.name.empty() && entry.name.front() != '.')
            names.push_back(entry.name);
    }
    return names;
}

}

void remove_empty_directories()
{
    for (const std::string& name : subdirectories_to_visit()) {
        if (platform::is_symbolic_link(name))
            continue;
        if (platform::change_current_directory(name) != platform::DosError::None)
            continue;
        remove_empty_directories();
        if (platform::change_current_directory("..") != platform::DosError::None)
            return;
        platform::remove_directory(name);
    }
}

}
