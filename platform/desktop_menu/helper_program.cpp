/*
 * Starts a program with posix_spawnp, waits for it and returns its exit status, on request with
 * its standard output collected through a pipe. The output is read to its end before the wait, so
 * a child that writes more than the pipe holds is not left blocked.
 */
#include "platform/desktop_menu/helper_program.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::desktop_menu {

namespace {

// Appends to the output until end of file. A read interrupted by a signal is repeated; another
// error ends the reading with what has arrived so far.
void read_all(int descriptor, std::string& output)
{
    char buffer[512];
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return;
    }
}

}

int run_helper_program(const std::vector<std::string>& arguments, std::string* output)
{
    if (arguments.empty())
        return -1;
    int pipe_ends[2] = {-1, -1};
    // Both ends close when the program starts; it keeps only the copy that dup2 puts on descriptor
    // 1.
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
    // The parent's write end must be closed first, or read_all would wait for an end of file that
    // never comes.
    if (output) {
        ::close(pipe_ends[1]);
        if (spawned == 0)
            read_all(pipe_ends[0], *output);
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

void update_desktop_database(const std::string& applications_directory)
{
    run_helper_program({"update-desktop-database", applications_directory});
}

}
