/*
 * Checks the built program from outside: the password on a pipe, exit statuses, output to a full
 * device, and cancelling by signal. run_program starts a process, sends the input and waits, which
 * also closes the pipe; the finished process stays in m_process until the next run, so its output
 * can still be read. All processes here write their captures to the same two files in the base
 * directory, and each start truncates them, so results must be checked before the next one.
 */
#include "tests/cli/console_process.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace {

namespace fs = std::filesystem;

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
    // Listing gets no input at all, so it has to work without a password.
    EXPECT_EQ(run_program({ "list", "x.vx2" }, ""), 0);
    EXPECT_NE(m_process->output().find("ä.txt"), std::string::npos) << m_process->output();
    EXPECT_NE(m_process->output().find("\tä.txt\n"), std::string::npos);

    fs::create_directory(work() / "out");
    // Only the first line of the add's input is given here, so success shows that its second line
    // did not become part of the password.
    EXPECT_EQ(run_program({ "extract", "-C", "out", "x.vx2" }, "pass1234\n"), 0) << m_process->errors();
    EXPECT_EQ(read(work() / "out" / "ä.txt"), "Inhalt");
}

TEST_F(Executable, ExitStatusOfUsageAndOfAFailure)
{
    EXPECT_EQ(run_program({}, ""), 2);
    EXPECT_NE(m_process->errors().find("Aufruf:"), std::string::npos);
    EXPECT_EQ(run_program({ "list", "missing.vx2" }, ""), 1);
    EXPECT_EQ(m_process->errors(), "missing.vx2: Fehler beim Öffnen der Eingabe Datei !\n");
}

TEST_F(Executable, StandardOutputOnAFullDiskIsAFailure)
{
    write(work() / "a.txt", "eins");
    write(work() / "b.txt", "zwei");
    ASSERT_EQ(run_program({ "add", "x.vx2", "a.txt", "b.txt" }, "pw\n"), 0) << m_process->errors();

    for (const char* command : { "list", "verify" }) {
        // Every write to /dev/full fails for lack of space. Standard error still goes to a file,
        // so the message can be read.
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
        // 256 blocks of 1 MiB make 256 MiB, enough work for the add to be still running when the
        // signal arrives.
        std::string block(1 << 20, 'x');
        for (int i = 0; i < 256; ++i)
            big << block;
    }

    // All three rounds use the same old archive, which works because each cancelled add must leave
    // it unchanged.
    for (int signal_number : { SIGINT, SIGTERM, SIGHUP }) {
        Process add({ "add", "--zuvore", "old.vx2", "big.bin" }, base());
        add.send("pw\n");
        add.close_input();
        // Wait until the member is being encrypted into its temporary file, which has no name: through the
        // program's open descriptors.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool underway = false;
        const fs::path descriptors = "/proc/" + std::to_string(add.pid()) + "/fd";
        // Polls every 5 ms, so the signal is sent soon after writing begins; the deadline keeps a
        // child that never gets there from hanging the test.
        while (!underway && std::chrono::steady_clock::now() < give_up) {
            std::error_code error;
            for (fs::directory_iterator entry(descriptors, error), end; !error && entry != end; entry.increment(error)) {
                // Descriptors can close while they are being scanned, so errors on a single entry
                // are ignored.
                std::error_code ignored;
                auto target = fs::read_symlink(entry->path(), ignored).string();
                // Linux marks the link of an open file without a name with "(deleted)". More than
                // 1 MiB in it shows that data is being written. A failed file_size returns the
                // largest value, which would pass that comparison, so it is excluded separately.
                underway = underway || (target.find("(deleted)") != std::string::npos
                                        && fs::file_size(entry->path(), ignored) > (1 << 20)
                                        && fs::file_size(entry->path(), ignored) != static_cast<std::uintmax_t>(-1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // On a timeout the assertion leaves the test, and the destructor of `add` kills and reaps
        // the child.
        ASSERT_TRUE(underway) << signal_number;
        add.signal(signal_number);

        // Ctrl-C ends with 130 as shells expect; the other cancels with 1.
        EXPECT_EQ(add.wait(), signal_number == SIGINT ? 130 : 1) << signal_number << add.errors();
        EXPECT_EQ(add.errors(), "Abgebrochen.\n") << signal_number;
        EXPECT_EQ(read(work() / "old.vx2"), before) << signal_number;
        EXPECT_TRUE(temporary_files().empty()) << signal_number;
    }
}

}
