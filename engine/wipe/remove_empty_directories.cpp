#include "engine/wipe/wipe.h"

#include "platform/files/drives.h"
#include "platform/files/held_directory.h"

namespace engine {

namespace {

// Each level is opened below the one above it and never through a link, so
// that a directory swapped for a link while this runs is neither entered nor
// removed, and nothing outside the start directory is touched.
void remove_empty_directories_below(const platform::HeldDirectory& directory)
{
    auto names = directory.subdirectory_names();
    if (!names)
        return;
    for (const std::string& name : *names) {
        if (name.front() == '.')
            continue;
        auto subdirectory = directory.open_directory(name);
        if (!subdirectory)
            continue;
        remove_empty_directories_below(*subdirectory);
        static_cast<void>(directory.remove_directory(name));   // one that is not empty stays
    }
}

}

void remove_empty_directories()
{
    auto start_path = platform::current_directory(platform::current_drive());
    if (!start_path)
        return;
    auto start = platform::HeldDirectory::open(*start_path);
    if (start)
        remove_empty_directories_below(*start);
}

}
