#include "tests/cli/program_run.h"

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Root passes every permission check: these take that power away from the
// program run, so that it meets permissions as any user does.
void drop_file_permission_overrides()
{
    for (int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            _exit(126);
}

// True when a run of the program meets permissions as a user does.
bool permissions_hold_for_the_program()
{
    if (::geteuid() != 0)
        return true;
    pid_t child = fork();
    if (child == 0) {
        drop_file_permission_overrides();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An empty read-only tmpfs, unmounted again at the end of the test.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const fs::path& directory)
        : m_directory(directory)
    {
        fs::create_directories(directory);
        m_mounted = ::mount("tmpfs", directory.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    }
    ~ReadOnlyMount()
    {
        if (m_mounted)
            ::umount2(m_directory.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    fs::path m_directory;
    bool m_mounted = false;
};

// The console puts the name of the file concerned before an engine's message,
// and after it the reason the system gave, when the fixed text does not say it.
class MessageSubjects : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        write(work() / "brief.txt", "Lieber Hans");
        ASSERT_EQ(run({ "add", "x.vx2", "brief.txt" }), 0) << terminal.errors;
    }
    ProgramRun vorlex_cli(const std::vector<std::string>& arguments, const std::function<void()>& in_child = {})
    {
        return run_vorlex_cli(arguments, "geheim\n", work(), base(), in_child);
    }
};

TEST_F(MessageSubjects, AFileThatCannotBeReadIsNamedWithTheReason)
{
    if (!permissions_hold_for_the_program())
        GTEST_SKIP() << "the program cannot be run without root's power over permissions here";
    write(work() / "geheim.txt", "nur für mich");
    fs::permissions(work() / "geheim.txt", fs::perms::none);

    ProgramRun run = vorlex_cli({ "add", "y.vx2", "geheim.txt", "brief.txt" }, drop_file_permission_overrides);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "geheim.txt: Fehler beim Öffnen der Eingabe Datei ! (Zugriff verweigert)\n");
    EXPECT_EQ(listed_names("y.vx2"), std::vector<std::string> { "brief.txt" });
}

TEST_F(MessageSubjects, AMemberThatCannotBeWrittenIsNamedWithTheReason)
{
    fs::create_directories(work() / "ziel" / "brief.txt");
    ProgramRun run = vorlex_cli({ "extract", "--overwrite=all", "-C", "ziel", "x.vx2" });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("brief.txt: ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(" (ist ein Verzeichnis)\n"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_directory(work() / "ziel" / "brief.txt"));
}

TEST_F(MessageSubjects, AReadOnlyFileSystemIsNamedAsTheReason)
{
    ReadOnlyMount mount(work() / "nur-lesbar");
    if (!mount.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string subject;
    };
    const Case cases[] = {
        { "extracting into it", { "extract", "-C", "nur-lesbar", "x.vx2" }, "brief.txt: " },
        { "an archive on it", { "add", "nur-lesbar/y.vx2", "brief.txt" }, "nur-lesbar/y.vx2: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run = vorlex_cli(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.rfind(c.subject, 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(" (Dateisystem nur lesbar eingehängt)\n"), std::string::npos) << run.errors;
    }
}

}
