/*
 * Reads and writes single settings in profile files. Each call starts afresh: profile_path turns
 * the name into a directory and a file name, existing_file settles the spelling on disk, and
 * read_host_file loads the content for an IniDocument. A write changes that document in memory and
 * hands its text to write_host_file_atomically only when it differs from what was read. The
 * functions that take no file name work on win.ini, and nothing is cached between calls.
 */
#include "platform/settings_files/profile.h"

#include "platform/files/atomic_host_write.h"
#include "platform/text_and_time/charset.h"
#include "platform/settings_files/internal/ini_document.h"
#include "platform/settings_files/internal/settings_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view win_ini = "win.ini";

std::string home_directory()
{
    // An empty HOME counts as unset; the user database is asked next, and the root directory is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// The host path of a profile file, or nullopt for a name that is no file name
// here (a DOS path, an empty name).
struct ProfilePath {
    std::string directory;
    std::string name;
    bool in_windows_directory = false;
};

std::optional<ProfilePath> profile_path(std::string_view file)
{
    // A slash marks a host path, whose bytes are used as they are: "/etc/a.ini" gives "/etc" and
    // "a.ini", while "/a.ini" keeps "/" as its directory. A path that ends in a slash names no
    // file.
    if (file.find('/') != std::string_view::npos) {
        std::string host(file);
        std::size_t slash = host.rfind('/');
        if (slash + 1 == host.size())
            return std::nullopt;
        return ProfilePath {slash == 0 ? "/" : host.substr(0, slash), host.substr(slash + 1), false};
    }
    if (file.empty() || file == "." || file == ".." || file.find_first_of("\\:") != std::string_view::npos)
        return std::nullopt;
    // A bare name comes in ANSI and is converted, as names on the host are compared as UTF-8.
    return ProfilePath {windows_directory(), ansi_to_utf8(file), true};
}

bool same_file_name(std::string_view a, std::string_view b)
{
    return ansi_upper(utf8_to_ansi_lossy(a)) == ansi_upper(utf8_to_ansi_lossy(b));
}

// The file as named if it exists, else the one whose name differs only in case
// (the first in byte order when there are several), else the name as given.
std::string existing_file(const ProfilePath& path)
{
    std::string exact = path.directory + "/" + path.name;
    struct stat status {};
    // lstat does not follow links, so a symbolic link whose target is missing still counts as the
    // file named.
    if (::lstat(exact.c_str(), &status) == 0)
        return exact;
    DIR* directory = ::opendir(path.directory.c_str());
    if (!directory)
        return exact;
    std::optional<std::string> match;
    while (const dirent* entry = ::readdir(directory)) {
        std::string_view name = entry->d_name;
        // Keeping the smallest name makes the choice independent of the order in which readdir
        // lists the entries.
        if (same_file_name(name, path.name) && (!match || name < *match))
            match = std::string(name);
    }
    ::closedir(directory);
    return match ? path.directory + "/" + *match : exact;
}

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome read_host_file(const std::string& host_path, std::string& content)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the check for a
    // regular file then turns it down.
    int descriptor = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Missing and Failed must stay apart: a write starts a new document for a missing file but
    // gives up on a failed read.
    if (descriptor < 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return ReadOutcome::Failed;
    }
    char buffer[8192];
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(descriptor);
            return ReadOutcome::Failed;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return ReadOutcome::Read;
}

// The document of a profile file; a missing or unreadable file reads as empty.
IniDocument read_document(std::string_view file)
{
    std::optional<ProfilePath> path = profile_path(file);
    std::string content;
    if (path)
        read_host_file(existing_file(*path), content);
    return IniDocument(content);
}

}

std::string windows_directory()
{
    if (const char* chosen = std::getenv("VORLEX_WINDIR"); chosen && *chosen)
        return chosen;
    // A relative XDG_CONFIG_HOME is passed over, as it would depend on the current directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/vorlex";
    return home_directory() + "/.config/vorlex";
}

std::string get_private_profile_string(std::string_view section, std::string_view key,
                                       std::string_view default_value, std::string_view file)
{
    std::optional<std::string> value = read_document(file).value(section, key);
    // The default stands in only for a missing entry; a key with an empty value gives an empty
    // string.
    return value ? *value : std::string(default_value);
}

int get_private_profile_int(std::string_view section, std::string_view key, int default_value,
                            std::string_view file)
{
    std::optional<std::string> value = read_document(file).value(section, key);
    if (!value)
        return default_value;
    std::string_view text = *value;
    std::size_t position = text.find_first_not_of(" \t");
    if (position == std::string_view::npos)
        return default_value;
    bool negative = false;
    // The sign is stepped over before the digits are counted, so "-12abc" gives -12, while "-" or
    // "abc" has no digit and gives the default.
    if (text[position] == '-' || text[position] == '+')
        negative = text[position++] == '-';
    long long number = 0;
    std::size_t first_digit = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        // Once the number exceeds INT_MAX, further digits are skipped but not added. It thus stays
        // at or below 21474836479, far within long long, and "99999999999" stops at 9999999999 and
        // is clamped to INT_MAX below.
        if (number <= INT_MAX)
            number = number * 10 + (text[position] - '0');
        ++position;
    }
    if (position == first_digit)
        return default_value;
    if (negative)
        number = -number;
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

bool write_private_profile_string(std::string_view section, std::string_view key, std::string_view value,
                                  std::string_view file)
{
    std::optional<ProfilePath> path = profile_path(file);
    if (!path)
        return false;
    // Only the windows directory is created on demand; the directory of a host path is not created
    // here.
    if (path->in_windows_directory && !make_settings_directory(path->directory))
        return false;
    std::string host_path = existing_file(*path);
    std::string content;
    // A file that exists but cannot be read is never replaced by one without its entries.
    if (read_host_file(host_path, content) == ReadOutcome::Failed)
        return false;
    IniDocument document(content);
    if (!document.set_value(section, key, value))
        return false;
    std::string changed = document.text();
    // Setting a value to what it already is leaves the file untouched.
    if (changed == content)
        return true;
    return write_host_file_atomically(host_path, changed);
}

bool make_private_profile_owner_only(std::string_view file)
{
    std::optional<ProfilePath> path = profile_path(file);
    if (!path)
        return false;
    // O_NOFOLLOW makes the open fail on a symbolic link, so the mode of a file elsewhere is not
    // changed through it.
    int descriptor = ::open(existing_file(*path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    // A file that does not exist counts as success, since there is nothing to restrict.
    if (descriptor < 0)
        return errno == ENOENT;
    struct stat status {};
    // Type and mode are read and changed through the one descriptor, so a rename in between cannot
    // swap the file. The mask keeps the owner's bits and drops the rest: 0644 becomes 0600.
    bool done = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
        && ::fchmod(descriptor, status.st_mode & S_IRWXU) == 0;
    ::close(descriptor);
    return done;
}

std::vector<std::string> get_private_profile_keys(std::string_view section, std::string_view file)
{
    // A missing file or section gives an empty list.
    return read_document(file).keys(section);
}

std::string get_profile_string(std::string_view section, std::string_view key, std::string_view default_value)
{
    return get_private_profile_string(section, key, default_value, win_ini);
}

int get_profile_int(std::string_view section, std::string_view key, int default_value)
{
    return get_private_profile_int(section, key, default_value, win_ini);
}

bool write_profile_string(std::string_view section, std::string_view key, std::string_view value)
{
    return write_private_profile_string(section, key, value, win_ini);
}

}
