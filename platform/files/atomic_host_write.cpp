/*
 * Builds the new content in a hidden temporary file in the target's own directory, then renames it
 * into place. The directory has to be the same because a rename works only within one file system.
 * A failure up to and including the rename leaves the target alone, and a temporary file already
 * made is unlinked. The injected failing step is shared by the whole process.
 */
#include "platform/files/atomic_host_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::atomic<AtomicWriteStep> failing_step {AtomicWriteStep::None};

bool fails_at(AtomicWriteStep step)
{
    return failing_step.load() == step;
}

bool write_all(int descriptor, std::string_view content)
{
    // An injected Write failure lowers the limit, so 10 bytes of content stop after 5 and the last
    // comparison reports false.
    std::size_t limit = content.size();
    if (fails_at(AtomicWriteStep::Write))
        limit /= 2;
    std::size_t done = 0;
    while (done < limit) {
        ssize_t written = ::write(descriptor, content.data() + done, limit - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return limit == content.size();
}

std::string directory_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void flush_directory(const std::string& directory)
{
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}

bool write_host_file_atomically(const std::string& host_path, std::string_view content, unsigned new_file_mode)
{
    mode_t mode = static_cast<mode_t>(new_file_mode & 07777);
    struct stat old_file {};
    // lstat does not follow a link: a link as target leaves the mode at new_file_mode, and the
    // rename replaces the link itself, not the file behind it.
    if (::lstat(host_path.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode))
        mode = old_file.st_mode & 07777;

    const std::string directory = directory_of(host_path);
    std::string temporary_name = directory + "/." + name_of(host_path) + ".XXXXXX";
    std::vector<char> temporary(temporary_name.begin(), temporary_name.end());
    temporary.push_back('\0');
    if (fails_at(AtomicWriteStep::Create))
        return false;
    // mkostemp creates with O_EXCL and 0600, so never through a planted link.
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return false;

    // fchmod is not subject to the umask, so the mode arrives exactly. The fsync must precede the
    // rename, or a crash could leave the new name without its data.
    bool written = ::fchmod(descriptor, mode) == 0 && write_all(descriptor, content)
        && !fails_at(AtomicWriteStep::Flush) && ::fsync(descriptor) == 0;
    // close stands first in the expression so that it also runs after an earlier failure.
    written = ::close(descriptor) == 0 && written;
    if (!written || fails_at(AtomicWriteStep::Rename) || ::rename(temporary.data(), host_path.c_str()) != 0) {
        ::unlink(temporary.data());
        return false;
    }
    // The new content is in place; a failed flush of the directory cannot undo that.
    flush_directory(directory);
    return true;
}

void fail_atomic_writes_at(AtomicWriteStep step)
{
    failing_step.store(step);
}

}
