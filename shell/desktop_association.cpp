#include "shell/desktop_association.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace shell {

namespace {

std::filesystem::path xdg_directory(const char* variable, const char* below_home)
{
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/") / below_home;
}

bool write_all(int descriptor, std::string_view content)
{
    while (!content.empty()) {
        ssize_t written = ::write(descriptor, content.data(), content.size());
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
    if (std::filesystem::exists(path, ignored))
        return false;
    int descriptor = ::open(path.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        bool complete = write_all(descriptor, content);
        std::string self = "/proc/self/fd/" + std::to_string(descriptor);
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
    if (!complete)
        ::unlink(path.c_str());
    return complete;
}

// Runs a helper program found on PATH, its output discarded; its exit status, or -1 when it cannot run.
int run_tool(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipe_ends[2] = {-1, -1};
    if (output && ::pipe2(pipe_ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        ::close(pipe_ends[1]);
        if (spawned == 0) {
            char buffer[512];
            ssize_t got = 0;
            while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
                if (got > 0)
                    output->append(buffer, static_cast<std::size_t>(got));
            }
        }
        ::close(pipe_ends[0]);
    }
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    int queried = run_tool({"xdg-mime", "query", "default", archive_mime_type}, &current);
    if (queried == 0) {
        if (current.find_first_not_of(" \n") == std::string::npos)
            run_tool({"xdg-mime", "default", desktop_entry_name, archive_mime_type});
        return;
    }
    // Without xdg-utils only a user who has no list of defaults yet gets one.
    create_new_file(config_home / "mimeapps.list", "[Default Applications]\n" + std::string(archive_mime_type) + "="
                        + desktop_entry_name + "\n");
}

}

std::string desktop_exec_line(const std::string& program_host_path)
{
    std::string quoted = "\"";
    for (char c : program_host_path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += "\" %f";
    // The value is a string of the key file format, in which a backslash is itself escaped.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

void ensure_desktop_association(const std::string& program_host_path)
{
    std::filesystem::path data_home = xdg_directory("XDG_DATA_HOME", ".local/share");
    std::filesystem::path config_home = xdg_directory("XDG_CONFIG_HOME", ".config");
    if (create_new_file(data_home / "mime" / "packages" / "vorlex-archive.xml", mime_package()))
        run_tool({"update-mime-database", (data_home / "mime").string()});
    if (!create_new_file(data_home / "applications" / desktop_entry_name, desktop_entry(program_host_path)))
        return;
    run_tool({"update-desktop-database", (data_home / "applications").string()});
    make_default_handler_when_none(config_home);
}

}
