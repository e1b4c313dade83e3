/*
 * Runs the built command-line program as a child process and checks that names differing in case
 * stay separate files, and that overwriting a symbolic link leaves its target alone. vorlex_cli
 * passes the input through a file, redirects the standard streams, waits for the child and keeps
 * its standard error in `errors` until the next call. listed_names from the base fixture works on
 * the same directory but runs inside the test process. The file system must be case-sensitive,
 * since the tests keep Readme.txt beside README.txt.
 */
#include "tests/cli/console_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The real vorlex-cli, run in the test's working directory with `input` as
// standard input; its standard error is kept in `errors`.
class ExactNamesInTheConsole : public ConsoleTest {
protected:
    int vorlex_cli(const std::vector<std::string>& arguments, const std::string& input = "geheim\n")
    {
        // Two levels up from the test binary: /build/tests/runner leads to /build/cli/vorlex-cli.
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "cli" / "vorlex-cli";
        // Both files lie beside the working directory, not in it, so they never mix with the files
        // under test.
        const fs::path input_file = base() / "stdin";
        const fs::path error_file = base() / "stderr";
        write(input_file, input);
        // The child inherits the working directory and the environment variables that SetUp
        // prepared.
        pid_t child = fork();
        if (child == 0) {
            int in = ::open(input_file.c_str(), O_RDONLY);
            int out = ::open("/dev/null", O_WRONLY);
            int err = ::open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            setsid();   // no terminal: a question gets the safe answer
            // `words` owns the text that argv points to. It must be complete before the pointers
            // are taken, since growing it could move the strings.
            std::vector<std::string> words { program.string() };
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (auto& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails. _exit skips the exit handlers inherited from the test
            // program, and 127 is what shells report for a command not found.
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        errors = read(error_file);
        // Death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::vector<std::string> names_in(const fs::path& directory) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(directory))
            if (!entry.is_directory())
                names.push_back(fs::relative(entry.path(), directory).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string errors;
};

TEST_F(ExactNamesInTheConsole, AnArchiveNameInAnotherCaseIsAnotherFile)
{
    write(work() / "w1.txt", "eins");
    write(work() / "w2.txt", "zwei");
    write(work() / "neu.txt", "neu");
    write(work() / "diplom.doc", "Diplomarbeit");
    ASSERT_EQ(vorlex_cli({ "add", "archiv.vx2", "w1.txt", "w2.txt" }), 0) << errors;
    const std::string archive = read(work() / "archiv.vx2");

    EXPECT_EQ(vorlex_cli({ "add", "ARCHIV.VX2", "neu.txt" }), 0) << errors;
    EXPECT_EQ(read(work() / "archiv.vx2"), archive);
    EXPECT_EQ(listed_names("ARCHIV.VX2"), std::vector<std::string> { "neu.txt" });

    // DIPLOM.DOC does not exist yet and is created as an archive; diplom.doc exists and is no
    // archive, so the add after it is refused with status 2.
    EXPECT_EQ(vorlex_cli({ "add", "DIPLOM.DOC", "neu.txt" }), 0) << errors;
    EXPECT_EQ(read(work() / "diplom.doc"), "Diplomarbeit");
    EXPECT_EQ(vorlex_cli({ "add", "diplom.doc", "neu.txt" }), 2);
    EXPECT_EQ(read(work() / "diplom.doc"), "Diplomarbeit");

    // Reading and wiping find no file under another spelling either.
    EXPECT_EQ(vorlex_cli({ "list", "Archiv.vx2" }, ""), 1);
    EXPECT_EQ(vorlex_cli({ "wipe", "W1.TXT" }, ""), 1);
    EXPECT_EQ(read(work() / "w1.txt"), "eins");
}

TEST_F(ExactNamesInTheConsole, MembersDifferingOnlyInCaseExtractAsFourFiles)
{
    write(work() / "Readme.txt", "Readme");
    write(work() / "README.txt", "README");
    write(work() / "Dok" / "a.txt", "Dok a");
    write(work() / "dok" / "a.txt", "dok a");
    ASSERT_EQ(vorlex_cli({ "add", "-r", "x.vx2", "Readme.txt", "README.txt", "Dok", "dok" }), 0) << errors;
    fs::create_directory(work() / "out");

    EXPECT_EQ(vorlex_cli({ "extract", "-C", "out", "x.vx2" }), 0) << errors;
    // In the byte order used by names_in, capitals sort first: D, R, then d, and README before
    // Readme.
    const std::vector<std::string> four { "Dok/a.txt", "README.txt", "Readme.txt", "dok/a.txt" };
    EXPECT_EQ(names_in(work() / "out"), four);

    // With every file changed, the second extraction passes only if it really writes all four
    // again.
    for (const auto& name : four)
        write(work() / "out" / name, "changed");
    EXPECT_EQ(vorlex_cli({ "extract", "--overwrite=all", "-C", "out", "x.vx2" }), 0) << errors;
    EXPECT_EQ(names_in(work() / "out"), four);
    for (const auto& name : four)
        EXPECT_EQ(read(work() / "out" / name), read(work() / name)) << name;
}

TEST_F(ExactNamesInTheConsole, ExtractingOverALinkReplacesTheLink)
{
    write(work() / "notes.txt", "member");
    ASSERT_EQ(vorlex_cli({ "add", "x.vx2", "notes.txt" }), 0) << errors;
    // Placed outside the working directory as the link's target; writing through the link would
    // change it.
    write(base() / "elsewhere.txt", "not to be touched");
    fs::create_directory(work() / "out");
    fs::create_symlink(base() / "elsewhere.txt", work() / "out" / "notes.txt");

    EXPECT_EQ(vorlex_cli({ "extract", "--overwrite=all", "-C", "out", "x.vx2" }), 0) << errors;
    EXPECT_FALSE(fs::is_symlink(work() / "out" / "notes.txt"));
    EXPECT_EQ(read(work() / "out" / "notes.txt"), "member");
    // umask can be read only by setting it, so it is set to 0 and restored at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // The extracted file gets ordinary creation permissions: with a mask of 022 that is 0644.
    EXPECT_EQ(fs::status(work() / "out" / "notes.txt").permissions(), fs::perms(0666 & ~mask));
    EXPECT_EQ(read(base() / "elsewhere.txt"), "not to be touched");
}

}
