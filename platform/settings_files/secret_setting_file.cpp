/*
 * Keeps a short secret text in an owner-only file that is written once and afterwards only read
 * back. Creation first makes sure the directory exists, then writes the whole text to a file that
 * does not yet have the final name, and links it there. The link step decides which of two
 * competing processes wins; the loser reads the winner's file, so both go on with the same text.
 * Where the file system has no unnamed files, a named temporary file does the same job.
 */
#include "platform/settings_files/secret_setting_file.h"

#include "platform/settings_files/internal/settings_directory.h"
#include "platform/settings_files/profile.h"
#include "platform/text_and_time/charset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// A secret setting is a line of a few characters; anything larger is not one.
constexpr std::size_t largest_file = 256;

std::string host_path_of(std::string_view file)
{
    return windows_directory() + "/" + ansi_to_utf8(file);
}

bool write_all(int descriptor, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        // An interrupted write is tried again; a short write just advances done, and the loop
        // sends the rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

enum class Creation { Created, Exists, Failed };

bool write_secret(int descriptor, const SecretText& text)
{
    // The umask can cut down the mode given at open, so fchmod sets it to exactly 0600. fsync runs
    // before the caller links the file, so the name does not appear ahead of its contents.
    return ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0 && write_all(descriptor, text.text())
        && write_all(descriptor, "\n") && ::fsync(descriptor) == 0;
}

Creation linked(int result)
{
    // errno must still be that of the link call, so nothing may run between that call and this
    // function.
    if (result == 0)
        return Creation::Created;
    return errno == EEXIST ? Creation::Exists : Creation::Failed;
}

std::string directory_of(const std::string& host_path)
{
    return host_path.substr(0, host_path.rfind('/'));
}

// The text and its line break, written to a file that has no name yet and
// then linked into place: link refuses a name that exists, so the file
// appears whole or not at all and never replaces another, and a process
// killed meanwhile leaves nothing behind. nullopt when the file system has
// no unnamed files.
std::optional<Creation> create_through_unnamed_file(const std::string& host_path, const SecretText& text)
{
    int descriptor = ::open(directory_of(host_path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // These errors mean that unnamed files are not supported here (EISDIR comes from kernels that
    // do not know O_TMPFILE), and nullopt sends the caller on to the named file. Other errors are
    // final.
    if (descriptor < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? std::nullopt
                                                                         : std::optional(Creation::Failed);
    Creation outcome = Creation::Failed;
    if (write_secret(descriptor, text)) {
        // The file has no path of its own, so its /proc entry stands in for one; AT_SYMLINK_FOLLOW
        // makes linkat link the file behind that entry.
        std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        outcome = linked(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, host_path.c_str(), AT_SYMLINK_FOLLOW));
    }
    ::close(descriptor);
    return outcome;
}

// The same through a named temporary file beside the place, removed at once.
Creation create_through_temporary_file(const std::string& host_path, const SecretText& text)
{
    std::string pattern = host_path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return Creation::Failed;
    bool written = write_secret(descriptor, text);
    // close stands first so that it runs after a failed write too, and its own failure also counts
    // as a failed write.
    written = ::close(descriptor) == 0 && written;
    Creation outcome = written ? linked(::link(temporary.data(), host_path.c_str())) : Creation::Failed;
    ::unlink(temporary.data());
    return outcome;
}

Creation create_exclusively(const std::string& host_path, const SecretText& text)
{
    if (std::optional<Creation> outcome = create_through_unnamed_file(host_path, text))
        return *outcome;
    return create_through_temporary_file(host_path, text);
}

}

std::optional<SecretText> read_secret_setting(std::string_view file)
{
    // O_NOFOLLOW refuses a symbolic link as the file itself; O_NONBLOCK keeps the open from
    // waiting on a FIFO before the check below can reject it.
    int descriptor = ::open(host_path_of(file).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::size_t>(status.st_size) > largest_file) {
        ::close(descriptor);
        return std::nullopt;
    }
    // One byte more than the limit, so a file that grew after fstat shows up as 257 bytes read and
    // is refused, not cut short.
    char bytes[largest_file + 1];
    std::size_t size = 0;
    bool failed = false;
    while (size < sizeof bytes) {
        ssize_t got = ::read(descriptor, bytes + size, sizeof bytes - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    std::optional<SecretText> text;
    if (!failed && size <= largest_file) {
        std::string_view content(bytes, size);
        // Takes off one line break at most; an empty file gives an empty text, not nullopt.
        if (content.ends_with('\n'))
            content.remove_suffix(1);
        text.emplace(content);
    }
    wipe_bytes(bytes, sizeof bytes);
    return text;
}

std::optional<SecretText> create_secret_setting(std::string_view file, const SecretText& text)
{
    if (!make_settings_directory(windows_directory()))
        return std::nullopt;
    switch (create_exclusively(host_path_of(file), text)) {
    case Creation::Created:
        return SecretText(text.text());
    case Creation::Exists:
        return read_secret_setting(file);
    default:
        return std::nullopt;
    }
}

}
