#include "platform/files/writer_lock.h"

#include "platform/files/internal/host_descriptor.h"
#include "platform/files/internal/host_lookup.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr std::size_t longest_host_name = 255;
constexpr std::string_view lock_suffix = ".vorlex-lock";

// A name too long for a suffix keeps its start and gets a digest of the whole, so that it stays its own.
std::string lock_file_name(const std::string& name)
{
    // Appended piece by piece: GCC 12 misreads the concatenations as overlapping copies.
    std::string lock_name = ".";
    lock_name += name;
    lock_name += lock_suffix;
    if (lock_name.size() <= longest_host_name)
        return lock_name;
    std::uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : name)
        digest = (digest ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    std::size_t kept = longest_host_name - 1 - 1 - 16 - lock_suffix.size();
    lock_name.resize(1); // the leading "."
    lock_name += name.substr(0, kept);
    lock_name += '-';
    lock_name += hex;
    lock_name += lock_suffix;
    return lock_name;
}

bool same_identity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The locks this process holds, by lock file path: a nested take shares the first.
std::map<std::string, std::weak_ptr<WriterLock::Held>>& held_locks()
{
    static std::map<std::string, std::weak_ptr<WriterLock::Held>> locks;
    return locks;
}

}

struct WriterLock::Held {
    HostDescriptor directory;
    HostDescriptor lock_file;
    std::string name;
    std::string lock_path;

    ~Held()
    {
        held_locks().erase(lock_path);
        // Removed while still locked, and only when it is still ours: a taker that opened it meanwhile
        // finds after locking that the name leads elsewhere and takes the new one.
        struct stat named {};
        struct stat locked {};
        if (::fstatat(directory.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
            && ::fstat(lock_file.get(), &locked) == 0 && same_identity(named, locked))
            ::unlinkat(directory.get(), name.c_str(), 0);
    }
};

WriterLock::WriterLock() = default;
WriterLock::WriterLock(std::shared_ptr<Held> held) : m_held(std::move(held)) {}
WriterLock::~WriterLock() = default;
WriterLock::WriterLock(WriterLock&&) noexcept = default;
WriterLock& WriterLock::operator=(WriterLock&&) noexcept = default;

Result<WriterLock> lock_for_writing(std::string_view dos_path)
{
    auto target = resolve_dos_path(dos_path, Lookup::MayBeMissing);
    if (!target)
        return target.error();
    if (target->is_root)
        return DosError::AccessDenied;
    const std::string name = lock_file_name(target->host_path.substr(target->host_path.rfind('/') + 1));
    const std::string lock_path = target->host_directory + (target->host_directory.ends_with('/') ? "" : "/") + name;
    if (auto found = held_locks().find(lock_path); found != held_locks().end()) {
        if (auto held = found->second.lock())
            return WriterLock(std::move(held));
    }

    HostDescriptor directory(::open(target->host_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid())
        return dos_error_from_errno(errno);
    for (int attempt = 0; attempt < 100; ++attempt) {
        HostDescriptor lock_file(::openat(directory.get(), name.c_str(),
                                          O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!lock_file.valid())
            return errno == ELOOP ? DosError::AccessDenied : dos_error_from_errno(errno);
        struct stat locked {};
        if (::fstat(lock_file.get(), &locked) != 0 || !S_ISREG(locked.st_mode))
            return DosError::AccessDenied;
        if (::flock(lock_file.get(), LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? DosError::SharingViolation : dos_error_from_errno(errno);
        struct stat named {};
        if (::fstatat(directory.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_identity(named, locked))
            continue;   // its holder removed it between our open and our lock
        auto held = std::make_shared<WriterLock::Held>();
        held->directory = std::move(directory);
        held->lock_file = std::move(lock_file);
        held->name = name;
        held->lock_path = lock_path;
        held_locks()[lock_path] = held;
        return WriterLock(std::move(held));
    }
    return DosError::SharingViolation;
}

}
