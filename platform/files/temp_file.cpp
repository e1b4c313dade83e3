/*
 * Creates temporary files in a private directory on the file system of a drive's current
 * directory, and discards them. create_temp_file and create_unnamed_temp_file share one path
 * through create_in_private_directory and differ only in the creating function they pass. That
 * path lists candidate directories, opens them in turn, checks that the drive has a DOS path to
 * the opened one and lets the function make the file there. The first name number is random unless
 * start_temp_numbers_at has set one for the whole process. discard_temp_file works from the host
 * path and the open descriptor kept with the file.
 */
#include "platform/files/temp_file.h"

#include "platform/files/dos_path.h"
#include "platform/files/internal/drive_state.h"
#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/host_lookup.h"
#include "platform/files/internal/host_names.h"
#include "platform/files/internal/leftover_files.h"
#include "platform/files/internal/private_directory.h"
#include "platform/files/internal/temp_file_numbers.h"
#include "platform/files/internal/unnamed_file.h"
#include "platform/files/file_operations.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view private_directory_name = ".vorlex-tmp";

std::optional<std::string> canonical_path(const std::string& path)
{
    std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

std::string parent_of(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// A common beginning is not enough: /media/usb2 starts with /media/usb, but the next character is
// 2, not a slash. For the root / that test would fail on /home, where an h follows, so it is
// answered first.
bool lies_within(const std::string& path, const std::string& root)
{
    if (root == "/")
        return true;
    return path == root || (path.starts_with(root) && path[root.size()] == '/');
}

std::string cache_directory()
{
    // A relative value is ignored, and with neither variable usable the empty string makes
    // candidate_directories skip this place.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return join_host_path(cache, "vorlex/tmp");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return join_host_path(home, ".cache/vorlex/tmp");
    return {};
}

// The topmost directory above `directory` that is still on its file system and inside the drive.
std::string file_system_top(const std::string& directory, const std::string& drive_root, dev_t device)
{
    std::string top = directory;
    // With drive root / and a disk mounted at /media/usb, /media/usb/docs climbs to /media/usb and
    // stops, because /media is on another device.
    while (top != drive_root && top != "/") {
        std::string parent = parent_of(top);
        struct stat status {};
        if (!lies_within(parent, drive_root) || ::stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// Where the private directory may be, best first: the user's cache, the drive's root, the top of
// the current directory's file system, the current directory itself. Only those on that file system count.
std::vector<std::string> candidate_directories(const std::string& drive_root, const std::string& current, dev_t device)
{
    std::vector<std::string> candidates;
    auto add = [&](std::string path) {
        // Places can coincide, for instance when the current directory is the drive's root, and
        // each is tried only once.
        if (!path.empty() && std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(std::move(path));
    };
    // The cache is listed without a look at its file system; open_private_directory turns it down
    // when the device differs.
    add(cache_directory());
    add(join_host_path(drive_root, private_directory_name));
    add(join_host_path(file_system_top(current, drive_root, device), private_directory_name));
    add(join_host_path(current, private_directory_name));
    return candidates;
}

// The DOS path of the private directory through this drive, when it leads back to that very directory.
std::optional<DosPath> dos_path_of_directory(const PrivateDirectory& directory, int drive, const std::string& drive_root)
{
    auto canonical = canonical_path(directory.host_path);
    if (!canonical || !lies_within(*canonical, drive_root))
        return std::nullopt;
    DosPath path { drive, {} };
    // What remains begins with a slash, which each round removes before it reads a name: below
    // /media/usb, the path /media/usb/.vorlex-tmp leaves /.vorlex-tmp and gives one component.
    std::string_view rest = std::string_view(*canonical).substr(drive_root == "/" ? 0 : drive_root.size());
    while (!rest.empty()) {
        rest.remove_prefix(1);
        auto end = rest.find('/');
        auto oem = oem_name_of(rest.substr(0, end));
        if (!oem)
            return std::nullopt;
        path.components.push_back(*oem);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    // The converted names could lead to another directory, so the path is resolved again and must
    // arrive at the device and inode that are open.
    auto back = resolve_dos_path(path, Lookup::Existing);
    struct stat opened {};
    if (!back || ::fstat(directory.descriptor.get(), &opened) != 0 || back->status.st_dev != opened.st_dev
        || back->status.st_ino != opened.st_ino)
        return std::nullopt;
    return back->dos;
}

std::optional<std::uint16_t>& fixed_first_number()
{
    static std::optional<std::uint16_t> number;
    return number;
}

unsigned int first_number()
{
    if (fixed_first_number())
        return *fixed_first_number();
    std::uint16_t value = 0;
    // The process number stands in when no random bytes come, cut to its low 16 bits.
    if (::getrandom(&value, sizeof value, 0) != sizeof value)
        value = static_cast<std::uint16_t>(::getpid());
    return value;
}

constexpr std::string_view temp_suffix = ".TMP";

Result<File> create_in(const PrivateDirectory& directory, DosPath dos_directory, const std::string& oem_prefix,
                       const std::string& host_prefix, bool read_only)
{
    remove_dead_leftovers(directory.descriptor.get(), host_prefix, temp_suffix);
    const unsigned int start = first_number();
    // At most 65536 steps visit each number once, wrapping at the end: a start of 0xFFFE gives
    // FFFE, FFFF, 0000 and so on.
    for (unsigned int step = 0; step < 0x10000; ++step) {
        char number[5];
        std::snprintf(number, sizeof number, "%04X", (start + step) & 0xFFFFu);
        std::string suffix = std::string(number) + std::string(temp_suffix);
        DosPath dos_file = dos_directory;
        dos_file.components.push_back(oem_prefix + suffix);
        std::string dos_text = format_dos_path(dos_file);
        if (dos_text.size() > max_dos_path)
            return DosError::FilenameTooLong;
        // O_EXCL below notices only the exact host name, while this lookup can also find a file
        // that DOS takes for the same one.
        auto existing = resolve_dos_path(dos_file, Lookup::MayBeMissing);
        if (!existing || existing->exists)
            continue;
        std::string host_name = host_prefix + suffix;
        // Mode 0400 does not hinder this handle, because the permissions count only for later
        // opens.
        HostDescriptor descriptor(::openat(directory.descriptor.get(), host_name.c_str(),
                                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, read_only ? 0400 : 0600));
        if (descriptor.valid() && !mark_as_live(descriptor.get()))
            continue;
        if (descriptor.valid())
            return FileFromDescriptor::adopt(std::move(descriptor), dos_text,
                                             join_host_path(directory.host_path, host_name), OpenMode::ReadWrite);
        // A name taken since the lookup leads to the next number; other errors end the search.
        if (errno != EEXIST)
            return dos_error_from_errno(errno);
    }
    return DosError::CannotMake;
}

// Where the file system offers it, a file that never has a name in the private directory, which is
// removed again at once when nothing else is in it; elsewhere a named file.
Result<File> create_unnamed_in(const PrivateDirectory& directory, DosPath dos_directory, const std::string& oem_prefix,
                               const std::string& host_prefix, bool read_only)
{
    HostDescriptor descriptor = open_unnamed_file(directory.descriptor.get(), O_RDWR, read_only ? 0400 : 0600);
    if (!descriptor.valid() && unnamed_files_unsupported(errno))
        return create_in(directory, std::move(dos_directory), oem_prefix, host_prefix, read_only);
    if (!descriptor.valid())
        return dos_error_from_errno(errno);
    ::rmdir(directory.host_path.c_str());
    // The empty paths tell discard_temp_file that there is no name to delete and no directory to
    // remove; closing is enough to free the file.
    return FileFromDescriptor::adopt(std::move(descriptor), {}, {}, OpenMode::ReadWrite);
}

using CreateIn = Result<File> (*)(const PrivateDirectory&, DosPath, const std::string&, const std::string&, bool);

Result<File> create_in_private_directory(char drive_letter, std::string_view prefix, std::uint8_t attributes,
                                         CreateIn create)
{
    if (faults::temp_file_fails())
        return DosError::AccessDenied;
    // Clearing bit 0x20 turns a lower-case letter into its capital, so c and C both give drive 2.
    int drive = (drive_letter & ~0x20) - 'A';
    const DriveRecord* record = drive_record(drive);
    if (!record)
        return DosError::InvalidDrive;
    std::string host_prefix;
    if (!prefix.empty()) {
        auto host = host_name_of(prefix);
        if (!host)
            return DosError::InvalidParameter;
        host_prefix = *host;
    }
    auto current = resolve_dos_path(DosPath { drive, record->current_directory }, Lookup::Existing);
    if (!current)
        return current.error();
    // Both paths must be free of links and dots from here on, since lies_within and
    // file_system_top compare them as text.
    auto drive_root = canonical_path(record->definition.host_root);
    auto current_host = canonical_path(current->host_path);
    if (!drive_root || !current_host)
        return DosError::PathNotFound;

    const dev_t device = current->status.st_dev;
    for (const auto& candidate : candidate_directories(*drive_root, *current_host, device)) {
        // Another process may remove an empty private directory just after we opened it: then again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Inside the attempts, break moves on to the next candidate and continue opens the
            // same one again, which also makes it anew if it is gone.
            auto directory = open_private_directory(candidate, device);
            if (!directory)
                break;
            auto dos_directory = dos_path_of_directory(*directory, drive, *drive_root);
            if (!dos_directory)
                break;
            auto file = create(*directory, *dos_directory, std::string(prefix), host_prefix,
                               (attributes & attribute::read_only) != 0);
            if (!file && (file.error() == DosError::FileNotFound || file.error() == DosError::PathNotFound))
                continue;
            // A path too long for DOS may still fit under another candidate; any other failure
            // that gets here is returned.
            if (file || file.error() != DosError::FilenameTooLong)
                return file;
            break;
        }
    }
    return DosError::AccessDenied;
}

}

void start_temp_numbers_at(std::optional<std::uint16_t> number) { fixed_first_number() = number; }

Result<File> create_temp_file(char drive_letter, std::string_view prefix, std::uint8_t attributes)
{
    return create_in_private_directory(drive_letter, prefix, attributes, create_in);
}

Result<File> create_unnamed_temp_file(char drive_letter, std::string_view prefix, std::uint8_t attributes)
{
    return create_in_private_directory(drive_letter, prefix, attributes, create_unnamed_in);
}

bool discard_temp_file(File& file)
{
    const std::string host_path = FileFromDescriptor::host_path_of(file);
    bool removed = true;
    if (!host_path.empty()) {
        // Only while the name still leads to this file: after a rename into place it names nothing.
        struct stat opened {};
        struct stat named {};
        const int descriptor = FileFromDescriptor::descriptor_of(file);
        // A name that is gone or belongs to another file is left alone and still counts as
        // removed. The check needs the open descriptor, so it comes before the close.
        if (::lstat(host_path.c_str(), &named) == 0 && descriptor >= 0 && ::fstat(descriptor, &opened) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            removed = ::unlink(host_path.c_str()) == 0;
    }
    if (file.is_open())
        static_cast<void>(file.close());   // its data is thrown away
    // rmdir fails on a directory that still holds other files, so those stay.
    if (!host_path.empty())
        ::rmdir(parent_of(host_path).c_str());
    return removed;
}

}
