/*
 * Runs the real vorlex-cli on paths that are links, lead out of the working directory or start
 * from a directory without a DOS name, and checks exit status, messages and the files left behind.
 * The tests build their trees below work(), with base() as the place outside it, and start the
 * program through the vorlex_cli helper. Status 2 is expected where a named path itself is
 * refused, status 1 where the working directory is the obstacle.
 */
#include "tests/cli/program_run.h"

namespace {

namespace fs = std::filesystem;

// Paths named on the command line, run through the real vorlex-cli.
class NamedPaths : public ConsoleTest {
protected:
    // An empty directory stands for work(). The default input is the one line that add and extract
    // read as the password; the list and wipe runs that need none pass an empty string.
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
        // Each case starts from a fresh tree. From the second pass on, deleting work() would leave
        // this process in a directory that no longer exists, so it enters the new one.
        fs::remove_all(work());
        fs::create_directories(work());
        fs::current_path(work());
        write(work() / "briefe" / "brief.txt", "Lieber Hans");
        fs::create_directories(work() / "ablage");
        // The link targets are relative and resolve from the directory that holds the link, here
        // work() itself.
        fs::create_symlink("briefe/brief.txt", work() / "brief-link.txt");
        fs::create_directory_symlink("briefe", work() / "briefe-link");
        fs::create_directory_symlink("ablage", work() / "ablage-link");
        ASSERT_EQ(vorlex_cli({ "add", "x.vx2", "briefe/brief.txt" }).status, 0);
        // The archive moves away from work(), so that archiv-link.vx2 leads into another
        // directory. It already holds briefe\brief.txt, and adding the file again through the link
        // has to leave one member, not two.
        fs::rename(work() / "x.vx2", work() / "ablage" / "archiv.vx2");
        fs::create_symlink("ablage/archiv.vx2", work() / "archiv-link.vx2");

        std::vector<std::string> add { "add" };
        add.insert(add.end(), c.add.begin(), c.add.end());
        ProgramRun added = vorlex_cli(add);
        EXPECT_EQ(added.status, 0) << added.errors;
        EXPECT_EQ(added.errors, "");
        // With { "-r", "a.vx2", "briefe-link" } the archive is entry 1; in the other cases it is
        // entry 0.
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
    // symlink_status looks at the link itself; a plain exists on the path would follow it and
    // answer for ziel.txt.
    EXPECT_FALSE(fs::exists(fs::symlink_status(work() / "verweis")));
    EXPECT_EQ(read(work() / "ziel.txt"), "bleibt");
    EXPECT_TRUE(fs::is_symlink(work() / "echt-link"));
}

}

namespace {

// A working directory without a DOS form blocks only what needs it: paths
// that are absolute or lead out of it still work, and the refusals name the
// real cause.
TEST_F(NamedPaths, AWorkingDirectoryWithoutDosFormBlocksOnlyWhatNeedsIt)
{
    write(work() / "brief.txt", "Lieber Hans");
    ASSERT_EQ(run({ "add", "x.vx2", "brief.txt" }), 0) << terminal.errors;
    // Each step adds 41 characters, a slash and 40 letters, until the path reaches at least 300.
    // Several short names are needed because Linux limits a single name to 255 bytes.
    fs::path deep = work();
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    struct Case {
        const char* what;
        fs::path directory;
        // Need not be the whole reason, since the messages are matched by prefix or by search.
        std::string cause;
    };
    const Case cases[] = {
        { "a character outside code page 850", work() / "kosten€", "(Zeichen ohne DOS-Form: €)" },
        { "a DOS path too long", deep, "(der DOS-Pfad wäre " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.directory);
        const std::string archive = (work() / "x.vx2").string();
        std::string up = "x.vx2";
        // One ../ for each level below work(): from work()/kosten€ the path is ../x.vx2. The loop
        // ends only because the directory lies below work().
        for (fs::path p = c.directory; p != work(); p = p.parent_path())
            up = "../" + up;

        for (const std::string& path : { archive, up }) {
            ProgramRun listed = vorlex_cli({ "list", path }, "", c.directory);
            EXPECT_EQ(listed.status, 0) << path << ": " << listed.errors;
            EXPECT_NE(listed.output.find("brief.txt"), std::string::npos);
        }
        // An empty target each time: a file kept without a terminal to ask on is a failure.
        fs::remove_all(work() / "ziel");
        fs::create_directories(work() / "ziel");
        ProgramRun extracted = vorlex_cli({ "extract", "-C", (work() / "ziel").string(), up }, "geheim\n", c.directory);
        EXPECT_EQ(extracted.status, 0) << extracted.errors;
        EXPECT_EQ(read(work() / "ziel" / "brief.txt"), "Lieber Hans");

        const std::string refused = "Das Arbeitsverzeichnis " + c.directory.string() + " hat keinen DOS-Namen " + c.cause;
        // The paths given here are absolute, so what fails is the working directory and not a
        // named path. The refusal has to come first in the error output.
        const std::vector<std::string> needing_it[] = {
            { "add", archive, (work() / "brief.txt").string() },
            { "extract", archive },
            { "wipe", "--remove-empty-dirs", (work() / "nichts.txt").string() },
        };
        for (const auto& arguments : needing_it) {
            ProgramRun run = vorlex_cli(arguments, "geheim\n", c.directory);
            EXPECT_EQ(run.status, 1) << arguments[0];
            EXPECT_EQ(run.errors.rfind(refused, 0), 0u) << run.errors;
        }
        // Here the relative path itself needs the working directory's DOS name, so the path is
        // refused with status 2 and its own message.
        ProgramRun relative = vorlex_cli({ "list", "x.vx2" }, "", c.directory);
        EXPECT_EQ(relative.status, 2);
        EXPECT_NE(relative.errors.find("x.vx2: Der Pfad hat keinen DOS-Namen " + c.cause), std::string::npos)
            << relative.errors;

        write(work() / "alt.txt", "weg");
        // Cutting the 5 characters of x.vx2 leaves just the climb, so ../x.vx2 becomes ../alt.txt.
        ProgramRun wiped = vorlex_cli({ "wipe", up.substr(0, up.size() - 5) + "alt.txt" }, "", c.directory);
        EXPECT_EQ(wiped.status, 0) << wiped.errors;
        EXPECT_FALSE(fs::exists(work() / "alt.txt"));
    }
}

}
