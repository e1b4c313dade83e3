/*
 * Walks a directory tree depth first and sorts what it finds into files, skipped entries and
 * directories that could not be read. files_below() opens the start directory and hands its
 * descriptor to collect(), which lists one level and calls enter() for each subdirectory; enter()
 * opens it relative to the parent and calls collect() again. All levels add to the same result, so
 * a failure in one directory does not stop the others.
 */
#include "cli/file_walk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

namespace {

using Listing = std::unique_ptr<DIR, int (*)(DIR*)>;

class Walker {
public:
    Walker(DirectoryWalk& walk, const std::function<void(const std::filesystem::path&)>& before_entering)
        : m_walk(walk), m_before_entering(before_entering)
    {
    }

    // Takes over `descriptor`, an open directory.
    void collect(int descriptor, const std::filesystem::path& directory)
    {
        // On success the stream owns the descriptor and closes it; on failure ownership has not
        // passed, hence the explicit close below.
        Listing listing(::fdopendir(descriptor), ::closedir);
        if (!listing) {
            ::close(descriptor);
            m_walk.unreadable.push_back(directory);
            return;
        }
        std::vector<std::string> files;
        std::vector<std::string> subdirectories;
        std::vector<SkippedEntry> skipped;
        // An incomplete listing is noted, but the entries read so far are still used, so a
        // directory can be in unreadable while its files are in the result.
        if (!list(listing.get(), directory, files, subdirectories, skipped))
            m_walk.unreadable.push_back(directory);
        for (const std::string& name : files)
            m_walk.files.push_back(directory / name);
        m_walk.skipped.insert(m_walk.skipped.end(), skipped.begin(), skipped.end());
        // Files were added before this descent, so a directory with b, a and s/c gives a, b, s/c.
        // The listing stays open meanwhile because its descriptor is the parent for openat; each
        // level of depth therefore holds one descriptor.
        for (const std::string& name : subdirectories)
            enter(::dirfd(listing.get()), directory, name);
    }

private:
    // False when the directory could not be read to its end.
    static bool list(DIR* listing, const std::filesystem::path& directory, std::vector<std::string>& files,
                     std::vector<std::string>& subdirectories, std::vector<SkippedEntry>& skipped)
    {
        bool complete = true;
        for (;;) {
            errno = 0;   // readdir leaves errno alone at the end of the listing
            const dirent* entry = ::readdir(listing);
            if (!entry) {
                // A null entry means either the end or an error, and only errno tells which.
                complete = errno == 0;
                break;
            }
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The entry itself is examined, so a link to a file or directory is classed as a link
            // and not as its destination.
            struct stat status {};
            if (::fstatat(::dirfd(listing), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)   // one that vanished since the listing is simply gone
                    complete = false;
                continue;
            }
            if (S_ISREG(status.st_mode))
                files.push_back(name);
            else if (S_ISDIR(status.st_mode))
                subdirectories.push_back(name);
            else
                skipped.push_back({ directory / name,
                                    S_ISLNK(status.st_mode) ? SkipReason::SymbolicLink : SkipReason::SpecialFile });
        }
        // The system returns entries in no fixed order; sorting makes the result repeatable.
        std::sort(files.begin(), files.end());
        std::sort(subdirectories.begin(), subdirectories.end());
        std::sort(skipped.begin(), skipped.end(),
                  [](const SkippedEntry& a, const SkippedEntry& b) { return a.path < b.path; });
        return complete;
    }

    void enter(int parent, const std::filesystem::path& directory, const std::string& name)
    {
        std::filesystem::path path = directory / name;
        if (m_before_entering)
            m_before_entering(path);
        // Opening by name below the parent's descriptor keeps to the directory that was listed,
        // even if a component of its path is renamed meanwhile.
        int descriptor = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0) {
            collect(descriptor, path);
            return;
        }
        // Saved at once, because the following fstatat can overwrite errno.
        const int open_error = errno;
        // Swapped for a link since the listing: with O_DIRECTORY the open says ENOTDIR or ELOOP.
        struct stat status {};
        if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
            m_walk.skipped.push_back({ path, SkipReason::SymbolicLink });
        else if (open_error != ENOENT)
            m_walk.unreadable.push_back(path);
    }

    DirectoryWalk& m_walk;
    const std::function<void(const std::filesystem::path&)>& m_before_entering;
};

}

DirectoryWalk files_below(const std::filesystem::path& directory,
                          const std::function<void(const std::filesystem::path&)>& before_entering)
{
    DirectoryWalk walk;
    // The directory the user named may be reached through links (a linked home is common).
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A start directory that cannot be opened is returned as the only unreadable entry, with no
    // files, so the caller must look at that list to tell this from an empty directory.
    if (descriptor < 0)
        walk.unreadable.push_back(directory);
    else
        Walker(walk, before_entering).collect(descriptor, directory);
    return walk;
}

}
