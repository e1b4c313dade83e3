#pragma once

#include "tests/cli/console_fixture.h"

#include <functional>

#include <fcntl.h>
#include <sys/wait.h>

// One run of the real vorlex-cli (built beside the test program) in a
// directory, without a controlling terminal, with the text as its standard
// input; what it wrote and its exit status. `in_child` runs in the new
// process just before the program starts.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

inline std::filesystem::path vorlex_cli_program()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "vorlex-cli";
}

inline ProgramRun run_vorlex_cli(const std::vector<std::string>& arguments, const std::string& input,
                                 const std::filesystem::path& directory, const std::filesystem::path& scratch,
                                 const std::function<void()>& in_child = {})
{
    const std::filesystem::path in = scratch / "program-stdin";
    const std::filesystem::path out = scratch / "program-stdout";
    const std::filesystem::path err = scratch / "program-stderr";
    ConsoleTest::write(in, input);
    const std::string path = vorlex_cli_program().string();
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv { const_cast<char*>(path.c_str()) };
    for (auto& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        int input_file = ::open(in.c_str(), O_RDONLY);
        int output_file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int error_file = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input_file < 0 || output_file < 0 || error_file < 0 || chdir(directory.c_str()) != 0)
            _exit(127);
        dup2(input_file, STDIN_FILENO);
        dup2(output_file, STDOUT_FILENO);
        dup2(error_file, STDERR_FILENO);
        setsid();   // no terminal to ask on: questions take the safe answer
        if (in_child)
            in_child();
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = ConsoleTest::read(out);
    run.errors = ConsoleTest::read(err);
    return run;
}
