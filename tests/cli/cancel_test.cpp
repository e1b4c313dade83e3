/*
 * Sends signals to a running program at chosen moments and checks that a cancel leaves either the
 * old state or the finished new one. The first test waits until the process is seen reading its
 * password. The others name a pause point when they start the program, signal it while it is
 * paused and then let it go on, so the result doesn't depend on timing. Their archive lies on a
 * second file system, which forces the last step of add to be a copy.
 */
#include "tests/cli/console_process.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A signal while the program waits for its password on standard input.
TEST_F(ProgramTest, ACancelWhileThePasswordIsAwaitedIsToldAsACancel)
{
    write(work() / "a.txt", "a");
    for (int signal_number : { SIGINT, SIGTERM }) {
        // Each signal gets a path of its own, so the second process doesn't share files with the
        // first.
        Process add({ "add", "x.vx2", "a.txt" }, base() / ("waiting" + std::to_string(signal_number)));
        // Blocked in read(2) on standard input, its handlers in place.
        const fs::path syscall = "/proc/" + std::to_string(add.pid()) + "/syscall";
        bool waiting = false;
        // Up to 2000 tries of 5000 microseconds make about ten seconds.
        for (int tries = 0; !waiting && tries < 2000; ++tries) {
            // The line starts with the number of the system call and its first argument: 0 is read
            // on x86-64, and 0x0 is standard input. Where read has another number, the wait runs
            // out and the test is skipped.
            waiting = read(syscall).starts_with("0 0x0 ");
            if (!waiting)
                usleep(5000);
        }
        if (!waiting)
            GTEST_SKIP() << "cannot see the program's system call";
        add.signal(signal_number);
        // 130 is the shell convention 128 + 2 for SIGINT; SIGTERM ends with the ordinary failure
        // status.
        EXPECT_EQ(add.wait(), signal_number == SIGINT ? 130 : 1) << signal_number;
        EXPECT_EQ(add.errors(), "Abgebrochen.\n") << signal_number;
        EXPECT_FALSE(fs::exists(work() / "x.vx2"));
    }
}

// The final copy of an add onto another file system, interrupted by Ctrl-C.
class CancelTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        std::string pattern = "/dev/shm/vorlex-cancel-XXXXXX";
        std::error_code error;
        // mkdtemp writes the final name into pattern, so the buffer must be writable.
        if (!fs::is_directory("/dev/shm", error) || !mkdtemp(pattern.data()))
            GTEST_SKIP() << "no second file system";
        // Set only once the directory exists, and before the next skip, because TearDown runs
        // after a skipped SetUp too and removes what m_other names.
        m_other = pattern;
        // Equal capacity is taken to mean the same file system, where no copy across would happen.
        if (fs::space(m_other, error).capacity == fs::space(work(), error).capacity)
            GTEST_SKIP() << "one file system only";
        write(work() / "old.txt", "alt");
        write(work() / "new.txt", std::string(300 * 1024, 'n'));
        ASSERT_EQ(run_program({ "add", archive(), "old.txt" }, "pw\n"), 0) << last_errors();
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_other.empty())
            fs::remove_all(m_other, ignored);
        ProgramTest::TearDown();
    }
    std::string archive() const { return (m_other / "x.vx2").string(); }
    std::vector<std::string> names_beside_archive() const
    {
        // A copy left behind would show up here as a second name.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_other))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_other;
};

TEST_F(CancelTest, CtrlCDuringTheCopyKeepsTheOldArchiveAndRemovesTheCopy)
{
    const std::string before = read(archive());
    auto add = start({ "add", archive(), "new.txt" }, "pw\n", "copy-across-file-systems");
    ASSERT_TRUE(add->wait_until_paused()) << add->errors();
    // The signal is sent before resume, so it arrives while the copy is still under way.
    add->signal(SIGINT);
    add->resume();

    EXPECT_EQ(add->wait(), 130) << add->errors();
    EXPECT_TRUE(add->errors().ends_with("Abgebrochen.\n")) << add->errors();
    EXPECT_EQ(read(archive()), before);
    EXPECT_EQ(names_beside_archive(), std::vector<std::string> { "x.vx2" });
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(CancelTest, CtrlCOnceTheNewArchiveIsInPlaceCountsAsDone)
{
    auto add = start({ "add", archive(), "new.txt" }, "pw\n", "add-archive-replaced");
    ASSERT_TRUE(add->wait_until_paused()) << add->errors();
    add->signal(SIGINT);
    add->resume();

    // The archive has already been replaced, so reporting a cancel would be wrong: status 0, with
    // the new member in front of the old one.
    EXPECT_EQ(add->wait(), 0) << add->errors();
    EXPECT_EQ(listed_names(archive()), (std::vector<std::string> { "new.txt", "old.txt" }));
    EXPECT_EQ(names_beside_archive(), std::vector<std::string> { "x.vx2" });
}

}
