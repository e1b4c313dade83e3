#include "tests/cli/program_run.h"

namespace {

namespace fs = std::filesystem;

// Paths named on the command line, run through the real vorlex-cli.
class NamedPaths : public ConsoleTest {
protected:
    ProgramRun vorlex_cli(const std::vector<std::string>& arguments, const std::string& input = "geheim\n",
                          const fs::path& directory = {})
    {
        return run_vorlex_cli(arguments, input, directory.empty() ? work() : directory, base());
    }
};

// Links named on the command line are followed, as every Linux command
// follows them: the file, the archive, a directory on the way and the
// extraction's target each lead to what they point to.
TEST_F(NamedPaths, LinksNamedOnTheCommandLineAreFollowed)
{
    struct Case {
        const char* what;
        std::vector<std::string> add;   // after "add"
        std::vector<std::string> members;
    };
    const Case cases[] = {
        { "a file", { "a.vx2", "brief-link.txt" }, { "briefe\\brief.txt" } },
        { "a file under a linked directory", { "a.vx2", "briefe-link/brief.txt" }, { "briefe\\brief.txt" } },
        { "an archive that is a link", { "archiv-link.vx2", "briefe/brief.txt" }, { "briefe\\brief.txt" } },
        { "an archive under a linked directory", { "ablage-link/a.vx2", "briefe/brief.txt" }, { "briefe\\brief.txt" } },
        { "a linked directory with -r", { "-r", "a.vx2", "briefe-link" }, { "briefe\\brief.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(work());
        fs::create_directories(work());
        fs::current_path(work());
        write(work() / "briefe" / "brief.txt", "Lieber Hans");
        fs::create_directories(work() / "ablage");
        fs::create_symlink("briefe/brief.txt", work() / "brief-link.txt");
        fs::create_directory_symlink("briefe", work() / "briefe-link");
        fs::create_directory_symlink("ablage", work() / "ablage-link");
        ASSERT_EQ(vorlex_cli({ "add", "x.vx2", "briefe/brief.txt" }).status, 0);
        fs::rename(work() / "x.vx2", work() / "ablage" / "archiv.vx2");
        fs::create_symlink("ablage/archiv.vx2", work() / "archiv-link.vx2");

        std::vector<std::string> add { "add" };
        add.insert(add.end(), c.add.begin(), c.add.end());
        ProgramRun added = vorlex_cli(add);
        EXPECT_EQ(added.status, 0) << added.errors;
        EXPECT_EQ(added.errors, "");
        const std::string archive = c.add[c.add[0] == "-r" ? 1 : 0];
        EXPECT_EQ(listed_names(archive), c.members);
        // A link to the archive still leads to it after the archive was replaced.
        EXPECT_TRUE(fs::is_symlink(work() / "archiv-link.vx2"));

        // Extracted through a linked target directory.
        fs::create_directories(work() / "ziel");
        fs::create_directory_symlink("ziel", work() / "ziel-link");
        ProgramRun extracted = vorlex_cli({ "extract", "-C", "ziel-link", archive });
        EXPECT_EQ(extracted.status, 0) << extracted.errors;
        EXPECT_EQ(read(work() / "ziel" / "briefe" / "brief.txt"), "Lieber Hans");
        EXPECT_TRUE(fs::is_symlink(work() / "ziel-link"));
    }
}

TEST_F(NamedPaths, ALinkLeadingOutOfTheWorkingDirectoryIsRefusedWithWhereItLeads)
{
    write(base() / "draussen.txt", "fremd");
    fs::create_symlink(base() / "draussen.txt", work() / "link.txt");
    ProgramRun run = vorlex_cli({ "add", "a.vx2", "link.txt" });
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("link.txt: führt zu " + (base() / "draussen.txt").string()
                              + ", das nicht unter dem aktuellen Verzeichnis liegt."),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(work() / "a.vx2"));
}

TEST_F(NamedPaths, AWipeDeletesANamedLinkItselfAndFollowsALinkedDirectoryOnTheWay)
{
    write(work() / "echt" / "alt.txt", "weg damit");
    write(work() / "ziel.txt", "bleibt");
    fs::create_directory_symlink("echt", work() / "echt-link");
    fs::create_symlink("ziel.txt", work() / "verweis");

    ProgramRun run = vorlex_cli({ "wipe", "echt-link/alt.txt", "verweis" }, "");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(work() / "echt" / "alt.txt"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(work() / "verweis")));
    EXPECT_EQ(read(work() / "ziel.txt"), "bleibt");
    EXPECT_TRUE(fs::is_symlink(work() / "echt-link"));
}

}
