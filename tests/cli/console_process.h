#pragma once

#include "tests/cli/console_fixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace console_process {

namespace fs = std::filesystem;

// vorlex-cli as built beside this test program.
inline fs::path program()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "vorlex-cli";
}

// A running vorlex-cli with its standard input on a pipe and its output in
// files (standard output in `standard_output` when one is named).
class Process {
public:
    // `environment` entries ("NAME=value") are set in the program's environment only.
    Process(const std::vector<std::string>& arguments, const fs::path& output_directory,
            const fs::path& standard_output = {}, const std::vector<std::string>& environment = {})
        : m_output(standard_output.empty() ? output_directory / "stdout" : standard_output)
        , m_errors(output_directory / "stderr")
    {
        fs::create_directories(output_directory);
        int input[2];
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(input[0], STDIN_FILENO);
            int out = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = ::open(m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            setsid();   // no controlling terminal: questions take the safe answer
            for (const auto& variable : environment)
                putenv(const_cast<char*>(variable.c_str()));
            std::vector<char*> argv { const_cast<char*>(program().c_str()) };
            std::string path = program().string();
            argv[0] = path.data();
            std::vector<std::string> copies = arguments;
            for (auto& argument : copies)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        ::close(input[0]);
        m_input = input[1];
    }
    ~Process()
    {
        close_input();
        if (m_pid > 0 && !m_waited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    void send(const std::string& text) { EXPECT_EQ(::write(m_input, text.data(), text.size()), ssize_t(text.size())); }
    void close_input()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }
    void signal(int number) { kill(m_pid, number); }
    pid_t pid() const { return m_pid; }
    // Waits until the program stops itself at its pause point; false when it ended instead.
    bool wait_until_paused()
    {
        int status = 0;
        if (waitpid(m_pid, &status, WUNTRACED) != m_pid)
            return false;
        if (WIFSTOPPED(status))
            return true;
        m_waited = true;
        m_status = status;
        return false;
    }
    void resume() { kill(m_pid, SIGCONT); }
    int wait()
    {
        close_input();
        int status = m_status;
        if (!m_waited)
            waitpid(m_pid, &status, 0);
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string output() const { return ConsoleTest::read(m_output); }
    std::string errors() const { return ConsoleTest::read(m_errors); }

private:
    fs::path m_output;
    fs::path m_errors;
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_waited = false;
    int m_status = 0;
};

}

using console_process::Process;
using console_process::program;

// Tests that run the real program, some of them paused at a point they name.
class ProgramTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(program())) << "build the target vorlex-cli first: " << program();
    }
    // Starts the program with `input` on standard input; with a pause point it stops there.
    std::unique_ptr<Process> start(const std::vector<std::string>& arguments, const std::string& input,
                                   const std::string& pause_point = {}, std::vector<std::string> environment = {})
    {
        if (!pause_point.empty())
            environment.push_back("VORLEX_TEST_PAUSE=" + pause_point);
        auto process = std::make_unique<Process>(arguments, base() / ("run" + std::to_string(++m_runs)),
                                                 std::filesystem::path {}, environment);
        process->send(input);
        process->close_input();
        return process;
    }
    int run_program(const std::vector<std::string>& arguments, const std::string& input,
                    std::vector<std::string> environment = {})
    {
        m_last = start(arguments, input, {}, std::move(environment));
        return m_last->wait();
    }
    // What the last run_program wrote on standard error.
    std::string last_errors() const { return m_last ? m_last->errors() : std::string(); }

private:
    int m_runs = 0;
    std::unique_ptr<Process> m_last;
};
