#include "cli/file_walk.h"

#include <algorithm>
#include <system_error>

namespace cli {

namespace {

void collect(const std::filesystem::path& directory, DirectoryWalk& walk)
{
    std::vector<std::filesystem::path> here;
    std::vector<std::filesystem::path> subdirectories;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::filesystem::file_status status = entry->symlink_status(error);
        if (error)
            break;
        if (std::filesystem::is_regular_file(status))
            here.push_back(entry->path());
        else if (std::filesystem::is_directory(status))
            subdirectories.push_back(entry->path());
    }
    if (error)
        walk.unreadable.push_back(directory);
    std::sort(here.begin(), here.end());
    std::sort(subdirectories.begin(), subdirectories.end());
    walk.files.insert(walk.files.end(), here.begin(), here.end());
    for (const std::filesystem::path& subdirectory : subdirectories)
        collect(subdirectory, walk);
}

}

DirectoryWalk files_below(const std::filesystem::path& directory)
{
    DirectoryWalk walk;
    collect(directory, walk);
    return walk;
}

}
