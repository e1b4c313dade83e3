/*
 * Tells temporary files in use from abandoned ones by their flock: mark_as_live takes the lock for
 * a new file, and remove_dead_leftovers deletes the matching files whose lock it can get.
 */
#include "platform/files/internal/leftover_files.h"

#include "platform/files/internal/host_descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

namespace platform {

bool mark_as_live(int descriptor)
{
    struct stat status {};
    // A cleaner may have unlinked the file before the lock was taken; the link count is then 0.
    return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &status) == 0 && status.st_nlink > 0;
}

void remove_dead_leftovers(int directory, std::string_view prefix, std::string_view suffix)
{
    // Names are gathered first, so nothing is deleted while the directory is being read.
    std::vector<std::string> names;
    {
        int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listing < 0)
            return;
        // On success the stream owns the descriptor and closedir closes it.
        DIR* entries = ::fdopendir(listing);
        if (!entries) {
            ::close(listing);
            return;
        }
        while (const dirent* entry = ::readdir(entries)) {
            std::string_view name(entry->d_name);
            if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
                names.emplace_back(name);
        }
        ::closedir(entries);
    }
    for (const std::string& name : names) {
        // O_NONBLOCK keeps a FIFO with a matching name from blocking the open.
        HostDescriptor file(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)
            || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Only the very file we hold: its name may have gone to a new file meanwhile.
        struct stat named {};
        if (::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlinkat(directory, name.c_str(), 0);
    }
}

}
