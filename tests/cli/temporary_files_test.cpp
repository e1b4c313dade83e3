/*
 * Kills the program at chosen points of its work and checks that no temporary files, private
 * directories or damaged archives stay behind. SetUp makes an archive, start holds a run at a
 * named pause point, SIGKILL ends it, and leftovers then searches the cache and the given
 * directories. One test expects nothing to be left at once; another uses named temporary files and
 * expects the next run to remove them; the last checks runs that finish normally.
 */
#include "tests/cli/console_process.h"

#include <csignal>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// A directory on another file system than the working directory, for the copy across file systems.
class OtherFileSystem {
public:
    // On failure m_path stays empty and no error is raised; cross_file_system_available then
    // returns false and the cases that need a second file system are skipped.
    OtherFileSystem()
    {
        std::error_code error;
        if (!fs::is_directory("/dev/shm", error))
            return;
        // mkdtemp replaces the XXXXXX in place, so afterwards the string holds the name of the
        // directory created.
        std::string pattern = "/dev/shm/vorlex-other-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~OtherFileSystem()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

class TemporaryFilesTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        std::string big(300 * 1024, 'p');
        write(work() / "plain.txt", big);
        ASSERT_EQ(run_program({ "add", "x.vx2", "plain.txt" }, "pw\n"), 0) << last_errors();
        fs::create_directory(work() / "out");
    }
    // Every file and directory the operations may have left: below the cache, and
    // (besides the test's own files and an archive's lock) in the directories given.
    std::vector<std::string> leftovers(const std::vector<fs::path>& directories) const
    {
        std::vector<std::string> found;
        std::error_code error;
        // Below the cache, anything but a directory counts, and so does a directory called tmp;
        // other directories may stay. A cache that does not exist sets error and ends the loop at
        // once.
        for (fs::recursive_directory_iterator entry(cache(), error), end; !error && entry != end; entry.increment(error))
            if (!entry->is_directory(error) || entry->path().filename() == "tmp")
                found.push_back(entry->path().string());
        for (const auto& directory : directories) {
            for (fs::recursive_directory_iterator entry(directory, error), end; !error && entry != end;
                 entry.increment(error)) {
                std::string name = entry->path().filename().string();
                if (name.starts_with(".vorlex") || name.starts_with("VX"))
                    found.push_back(entry->path().string());
            }
        }
        return found;
    }
    // Total capacity serves to tell the two file systems apart.
    bool cross_file_system_available() const
    {
        std::error_code error;
        return !other.path().empty() && fs::status(other.path()).type() == fs::file_type::directory
            && fs::space(other.path(), error).capacity != fs::space(work(), error).capacity;
    }

    OtherFileSystem other;
};

struct KilledAt {
    const char* what;
    // Also decides the command: a name starting with extract runs extract, the others run add.
    const char* pause_point;
    bool across_file_systems;
};

const KilledAt killed_at[] = {
    { "add, a member in the temporary archive", "add-member-encrypted", false },
    { "extract, the plaintext complete", "extract-decrypted", false },
    { "add, the copy onto the archive's file system", "copy-across-file-systems", true },
};

TEST_F(TemporaryFilesTest, AProcessKilledAtWorkLeavesNothing)
{
    for (const KilledAt& point : killed_at) {
        SCOPED_TRACE(point.what);
        if (point.across_file_systems && !cross_file_system_available())
            continue;
        // A relative name is enough in work(); on the other file system the archive needs its full
        // path, and a copy of the one from SetUp is placed there.
        std::string archive = point.across_file_systems ? (other.path() / "x.vx2").string() : "x.vx2";
        if (point.across_file_systems)
            fs::copy_file(work() / "x.vx2", archive, fs::copy_options::overwrite_existing);
        const std::string before = read(archive);
        std::vector<std::string> command = std::string(point.pause_point).starts_with("extract")
            ? std::vector<std::string> { "extract", "-C", "out", archive }
            : std::vector<std::string> { "add", archive, "plain.txt" };

        auto process = start(command, "pw\n", point.pause_point);
        // Waiting for the pause makes sure the kill lands at the intended step. SIGKILL cannot be
        // caught, so no cleanup code of the program runs.
        ASSERT_TRUE(process->wait_until_paused()) << process->errors();
        process->signal(SIGKILL);
        process->wait();

        EXPECT_EQ(leftovers({ work(), other.path() }), std::vector<std::string> {});
        EXPECT_EQ(read(archive), before);
        EXPECT_FALSE(fs::exists(work() / "out" / "plain.txt"));
    }
}

TEST_F(TemporaryFilesTest, WithoutUnnamedFilesTheNextRunRemovesTheLeftoversOfTheKilledOne)
{
    const std::vector<std::string> named { "VORLEX_TEST_NAMED_TEMP_FILES=1" };
    for (const KilledAt& point : killed_at) {
        SCOPED_TRACE(point.what);
        if (point.across_file_systems && !cross_file_system_available())
            continue;
        std::string archive = point.across_file_systems ? (other.path() / "x.vx2").string() : "x.vx2";
        if (point.across_file_systems)
            fs::copy_file(work() / "x.vx2", archive, fs::copy_options::overwrite_existing);
        std::vector<std::string> command = std::string(point.pause_point).starts_with("extract")
            ? std::vector<std::string> { "extract", "--overwrite=all", "-C", "out", archive }
            : std::vector<std::string> { "add", archive, "plain.txt" };

        auto process = start(command, "pw\n", point.pause_point, named);
        ASSERT_TRUE(process->wait_until_paused()) << process->errors();
        process->signal(SIGKILL);
        process->wait();
        // Without leftovers at this point, finding none after the second run would prove nothing.
        EXPECT_FALSE(leftovers({ work(), other.path() }).empty());

        // The same command in the same mode has to succeed and clean up after the killed run as
        // well as after itself.
        EXPECT_EQ(run_program(command, "pw\n", named), 0) << last_errors();
        EXPECT_EQ(leftovers({ work(), other.path() }), std::vector<std::string> {});
        // Clears the way for the next point; after an add there is no such file, and remove then
        // just returns false.
        fs::remove(work() / "out" / "plain.txt");
    }
}

TEST_F(TemporaryFilesTest, AFinishedRunLeavesNoPrivateDirectory)
{
    for (bool named : { false, true }) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        std::vector<std::string> environment;
        if (named)
            environment.push_back("VORLEX_TEST_NAMED_TEMP_FILES=1");
        EXPECT_EQ(run_program({ "add", "x.vx2", "plain.txt" }, "pw\n", environment), 0) << last_errors();
        EXPECT_EQ(run_program({ "extract", "--overwrite=all", "-C", "out", "x.vx2" }, "pw\n", environment), 0)
            << last_errors();
        // The directory itself has to be gone, not just emptied.
        EXPECT_FALSE(fs::exists(cache() / "vorlex" / "tmp"));
        EXPECT_EQ(leftovers({ work() }), std::vector<std::string> {});
    }
}

}
