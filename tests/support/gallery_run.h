#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// A program of this build, found from the test program's own place
// (build/<preset>/tests/...): `built_program("shell/vorlex20")`.
inline std::filesystem::path built_program(const std::filesystem::path& below_build)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / below_build;
}

// Runs `program --gallery directory` on the offscreen display, at the given
// scale factor when one is named; its exit code, or 128 + the signal.
inline int run_gallery(const std::filesystem::path& program, const std::filesystem::path& directory,
                       const char* scale = nullptr)
{
    pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (scale != nullptr)
            setenv("QT_SCALE_FACTOR", scale, 1);
        std::string path = program.string();
        std::string target = directory.string();
        execl(path.c_str(), path.c_str(), "--gallery", target.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test_support
