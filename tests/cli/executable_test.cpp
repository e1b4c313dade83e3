#include "tests/cli/console_fixture.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// vorlex-cli as built beside this test program.
fs::path program()
{
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "vorlex-cli";
}

// A running vorlex-cli with its standard input on a pipe and its output in
// files (standard output in `standard_output` when one is named).
class Process {
public:
    Process(const std::vector<std::string>& arguments, const fs::path& output_directory,
            const fs::path& standard_output = {})
        : m_output(standard_output.empty() ? output_directory / "stdout" : standard_output)
        , m_errors(output_directory / "stderr")
    {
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
    int wait()
    {
        close_input();
        int status = 0;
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
};

class Executable : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        ASSERT_TRUE(fs::exists(program())) << "build the target vorlex-cli first: " << program();
    }
    int run_program(const std::vector<std::string>& arguments, const std::string& input, Process** kept = nullptr)
    {
        m_process = std::make_unique<Process>(arguments, base());
        m_process->send(input);
        if (kept)
            *kept = m_process.get();
        return m_process->wait();
    }
    std::unique_ptr<Process> m_process;
};

TEST_F(Executable, ThePasswordComesFromTheFirstLineOfStandardInput)
{
    write(work() / "ä.txt", "Inhalt");
    EXPECT_EQ(run_program({ "add", "--zuvore", "x.vx2", "ä.txt" }, "pass1234\nignored\n"), 0) << m_process->errors();
    EXPECT_EQ(run_program({ "list", "x.vx2" }, ""), 0);
    EXPECT_NE(m_process->output().find("ä.txt"), std::string::npos) << m_process->output();
    EXPECT_NE(m_process->output().find("\tä.txt\n"), std::string::npos);

    fs::create_directory(work() / "out");
    EXPECT_EQ(run_program({ "extract", "-C", "out", "x.vx2" }, "pass1234\n"), 0) << m_process->errors();
    EXPECT_EQ(read(work() / "out" / "ä.txt"), "Inhalt");
}

TEST_F(Executable, ExitStatusOfUsageAndOfAFailure)
{
    EXPECT_EQ(run_program({}, ""), 2);
    EXPECT_NE(m_process->errors().find("Aufruf:"), std::string::npos);
    EXPECT_EQ(run_program({ "list", "missing.vx2" }, ""), 1);
    EXPECT_EQ(m_process->errors(), "Fehler beim Öffnen der Eingabe Datei !\n");
}

TEST_F(Executable, StandardOutputOnAFullDiskIsAFailure)
{
    write(work() / "a.txt", "eins");
    write(work() / "b.txt", "zwei");
    ASSERT_EQ(run_program({ "add", "x.vx2", "a.txt", "b.txt" }, "pw\n"), 0) << m_process->errors();

    for (const char* command : { "list", "verify" }) {
        Process process({ command, "x.vx2" }, base(), "/dev/full");
        EXPECT_EQ(process.wait(), 1) << command;
        EXPECT_EQ(process.errors(), "Fehler beim Schreiben der Ausgabe: kein Platz auf dem Datenträger.\n") << command;
    }
}

TEST_F(Executable, ASignalDuringALongAddLeavesTheOldArchiveAndNoTemporaryFile)
{
    write(work() / "small.txt", "small");
    ASSERT_EQ(run_program({ "add", "old.vx2", "small.txt" }, "pw\n"), 0) << m_process->errors();
    const std::string before = read(work() / "old.vx2");
    {
        std::ofstream big(work() / "big.bin", std::ios::binary);
        std::string block(1 << 20, 'x');
        for (int i = 0; i < 256; ++i)
            big << block;
    }

    for (int signal_number : { SIGINT, SIGTERM, SIGHUP }) {
        Process add({ "add", "--zuvore", "old.vx2", "big.bin" }, base());
        add.send("pw\n");
        add.close_input();
        // Wait until the member is being encrypted into its temporary file.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool underway = false;
        while (!underway && std::chrono::steady_clock::now() < give_up) {
            for (const auto& file : temporary_files()) {
                std::error_code error;
                underway = underway || fs::file_size(file, error) > (1 << 20);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(underway) << signal_number;
        add.signal(signal_number);

        EXPECT_EQ(add.wait(), 1) << signal_number << add.errors();
        EXPECT_EQ(read(work() / "old.vx2"), before) << signal_number;
        EXPECT_TRUE(temporary_files().empty()) << signal_number;
    }
}

}
