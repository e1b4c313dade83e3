/*
 * Writes a MIME package and a desktop entry under the user's data directory and, if no default
 * handler is known, makes the program the default for its archives. ensure_desktop_association
 * drives the steps: each file is written only when missing, and the matching database is refreshed
 * only after a file was really created. Once the desktop entry exists, later starts leave the
 * default handler alone.
 */
#include "shell/desktop_association.h"

#include "platform/desktop_menu/desktop_directories.h"
#include "platform/desktop_menu/desktop_entry_text.h"
#include "platform/desktop_menu/helper_program.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace shell {

using namespace platform::desktop_menu;

namespace {

// True only when every byte was written and fsync succeeded. The view shrinks from the front as
// bytes go out, so a short write continues where it stopped.
bool write_all(int descriptor, std::string_view content)
{
    while (!content.empty()) {
        ssize_t written = ::write(descriptor, content.data(), content.size());
        // A signal may interrupt the call before anything was written; that is no failure, so the
        // same bytes are tried again. A result of 0 does count as failure, as repeating it could
        // loop without end.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(descriptor) == 0;
}

// Creates the file with the content only when no file of that name exists;
// an unnamed file is written first and given its name when complete, so an
// interrupted start leaves neither half a file nor a stray one.
bool create_new_file(const std::filesystem::path& path, std::string_view content)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // A quick way out in the usual case. It does not decide alone: a file that appears after this
    // test still makes linkat or O_EXCL fail, so it is not overwritten.
    if (std::filesystem::exists(path, ignored))
        return false;
    // O_TMPFILE takes the directory, not the file name. The file has no name until linkat gives it
    // one, and vanishes on close if that never happens.
    int descriptor = ::open(path.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        bool complete = write_all(descriptor, content);
        std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        // The /proc entry is a symbolic link to the open file, so AT_SYMLINK_FOLLOW is needed to
        // link the file itself and not the entry. The link must be made before the descriptor is
        // closed.
        bool named = complete && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        ::close(descriptor);
        return named;
    }
    // A file system without unnamed files: created exclusively, removed again when it could not be completed.
    descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    bool complete = write_all(descriptor, content);
    ::close(descriptor);
    // Safe to remove by name, since O_EXCL guarantees that this call created the file.
    if (!complete)
        ::unlink(path.c_str());
    return complete;
}

std::string mime_package()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(archive_mime_type) + "\">\n"
           "    <comment>Vorlex Archiv</comment>\n"
           "    <glob pattern=\"*.vx2\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// The name is UTF-8, as desktop entries require; the "r" after \xBC is no hex digit and so ends
// the escape. NoDisplay keeps the entry out of the menus while it can still serve as a handler for
// the MIME type.
std::string desktop_entry(const std::string& program_host_path)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vorlex f\xC3\xBCr Windows\n"
           "Exec=" + desktop_exec_line(program_host_path) + "\n"
           "MimeType=" + std::string(archive_mime_type) + ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

void make_default_handler_when_none(const std::filesystem::path& config_home)
{
    std::string current;
    int queried = run_helper_program({"xdg-mime", "query", "default", archive_mime_type}, &current);
    if (queried == 0) {
        // xdg-mime prints an empty answer when no handler is set, so output of only blanks and
        // line ends means there is none. Any other answer names a handler, which is kept.
        if (current.find_first_not_of(" \n") == std::string::npos)
            run_helper_program({"xdg-mime", "default", desktop_entry_name, archive_mime_type});
        return;
    }
    // Without xdg-utils only a user who has no list of defaults yet gets one.
    create_new_file(config_home / "mimeapps.list", "[Default Applications]\n" + std::string(archive_mime_type) + "="
                        + desktop_entry_name + "\n");
}

}

std::string desktop_exec_line(const std::string& program_host_path)
{
    // The program path is quoted as an argument first, then the whole value is escaped as a key
    // file string, because a reader undoes the two in the reverse order. %f stays outside the
    // quotes, where the standard lets it be replaced by the file.
    return key_file_string(quoted_exec_argument(program_host_path) + " %f");
}

void ensure_desktop_association(const std::string& program_host_path)
{
    std::filesystem::path data_home = xdg_data_home();
    std::filesystem::path config_home = xdg_config_home();
    if (create_new_file(data_home / "mime" / "packages" / "vorlex-archive.xml", mime_package()))
        run_helper_program({"update-mime-database", (data_home / "mime").string()});
    // An entry that is already there, or cannot be written, ends the work here, so the handler
    // query does not run at every start.
    if (!create_new_file(data_home / "applications" / desktop_entry_name, desktop_entry(program_host_path)))
        return;
    update_desktop_database((data_home / "applications").string());
    make_default_handler_when_none(config_home);
}

}
