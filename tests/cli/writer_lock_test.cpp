/*
 * Checks that processes changing the same archive exclude each other through a lock file beside
 * it. A holder process is started with a named pause point, and while it stands there other
 * commands run against the archive; it is then resumed or killed. A second writer does not wait
 * but ends with status 1 and the archive_in_use message.
 */
#include "tests/cli/console_process.h"

#include <csignal>

namespace {

namespace fs = std::filesystem;

const std::string archive_in_use = "x.vx2: Fehler: Das Archiv wird gerade von einem anderen Vorgang geändert ! Bitte später wiederholen.\n";

class WriterLockTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        write(work() / "old.txt", "alt");
        write(work() / "first.txt", "erster");
        write(work() / "second.txt", "zweiter");
        // x.vx2 has to exist with old.txt in it, or the tests would have no member whose survival
        // they can check.
        ASSERT_EQ(run_program({ "add", "x.vx2", "old.txt" }, "pw\n"), 0) << last_errors();
    }
    // Names in the archive's directory other than the files the test made.
    std::vector<std::string> lock_files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(work()))
            if (entry.path().filename().string().ends_with(".vorlex-lock"))
                found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_F(WriterLockTest, ASecondWriterFailsAtOnceAndChangesNothing)
{
    auto holder = start({ "add", "x.vx2", "first.txt" }, "pw\n", "add-locked");
    // Without this wait the second writer could get to the archive before the holder has its lock.
    ASSERT_TRUE(holder->wait_until_paused()) << holder->errors();
    const std::string before = read(work() / "x.vx2");
    EXPECT_EQ(lock_files(), std::vector<std::string> { ".x.vx2.vorlex-lock" });

    EXPECT_EQ(run_program({ "add", "x.vx2", "second.txt" }, "pw\n"), 1);
    EXPECT_EQ(last_errors(), archive_in_use);
    EXPECT_EQ(read(work() / "x.vx2"), before);

    // Reading takes no lock.
    EXPECT_EQ(run_program({ "list", "x.vx2" }, ""), 0) << last_errors();
    EXPECT_EQ(run_program({ "verify", "x.vx2" }, ""), 0) << last_errors();
    fs::create_directory(work() / "out");
    EXPECT_EQ(run_program({ "extract", "-C", "out", "x.vx2" }, "pw\n"), 0) << last_errors();
    // Another archive beside it has a lock of its own.
    EXPECT_EQ(run_program({ "add", "y.vx2", "second.txt" }, "pw\n"), 0) << last_errors();

    holder->resume();
    EXPECT_EQ(holder->wait(), 0) << holder->errors();
    // The member added last is listed first.
    EXPECT_EQ(listed_names("x.vx2"), (std::vector<std::string> { "first.txt", "old.txt" }));
    EXPECT_TRUE(lock_files().empty());
}

TEST_F(WriterLockTest, TheLockOfAKilledWriterIsFreeAndItsFileTakenOver)
{
    auto holder = start({ "add", "x.vx2", "first.txt" }, "pw\n", "add-locked");
    ASSERT_TRUE(holder->wait_until_paused()) << holder->errors();
    // SIGKILL cannot be caught, so the holder has no chance to remove its lock file. wait() makes
    // sure the process is gone before the file is looked for.
    holder->signal(SIGKILL);
    holder->wait();
    ASSERT_FALSE(lock_files().empty());

    EXPECT_EQ(run_program({ "add", "x.vx2", "second.txt" }, "pw\n"), 0) << last_errors();
    EXPECT_EQ(listed_names("x.vx2"), (std::vector<std::string> { "second.txt", "old.txt" }));
    EXPECT_TRUE(lock_files().empty());
}

TEST_F(WriterLockTest, ConcurrentAddsLoseNoMember)
{
    std::vector<std::unique_ptr<Process>> writers;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back(std::string("f").append(std::to_string(i)).append(".txt"));
        write(work() / names.back(), "Inhalt " + std::to_string(i));
    }
    // The writers are started before the first wait, so that they can overlap.
    for (const auto& name : names)
        writers.push_back(start({ "add", "x.vx2", name }, "pw\n"));
    std::vector<std::string> expected { "old.txt" };
    for (std::size_t i = 0; i < writers.size(); ++i) {
        int status = writers[i]->wait();
        // Each writer may win or be refused, as timing decides; the archive must hold old.txt plus
        // exactly the names whose writer returned 0.
        ASSERT_TRUE(status == 0 || status == 1) << writers[i]->errors();
        if (status == 0)
            expected.push_back(names[i]);
        else
            EXPECT_EQ(writers[i]->errors(), archive_in_use);
    }
    auto listed = listed_names("x.vx2");
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

}
