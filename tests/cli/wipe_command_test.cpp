/*
 * Runs the wipe command on small files in a work directory and checks the exit status, the error
 * text and what is left on disk. Most tests go through run(), which works with scripted answers
 * and captured terminal output; the last one starts the real program instead. A wiped file gives
 * status 0, while a file left behind gives status 1 and a line naming it.
 */
#include "tests/cli/program_run.h"

#include <fcntl.h>

namespace {

namespace fs = std::filesystem;

using WipeCommand = ConsoleTest;

// Reads at offset 0 with pread, so the descriptor's position does not matter. A failed read gives
// an empty string, not a length made from -1.
std::string content_through(int descriptor)
{
    char buffer[64] = {};
    ssize_t got = pread(descriptor, buffer, sizeof buffer, 0);
    return std::string(buffer, got < 0 ? 0 : static_cast<std::size_t>(got));
}

TEST_F(WipeCommand, WipesOrOnlyDeletes)
{
    for (bool delete_only : { false, true }) {
        write(work() / "secret.txt", "secret");
        // The descriptor is opened before the command runs, because it still reaches the file's
        // data once the name is gone.
        int held = ::open((work() / "secret.txt").c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<std::string> arguments { "wipe", "secret.txt" };
        if (delete_only)
            arguments.insert(arguments.begin() + 1, "--delete-only");
        EXPECT_EQ(run(arguments, {}), 0) << terminal.errors;
        EXPECT_FALSE(fs::exists(work() / "secret.txt"));
        // Six zero bytes for the six of "secret": the data was overwritten in place at its old
        // length. With --delete-only the old text is still there.
        EXPECT_EQ(content_through(held), delete_only ? "secret" : std::string(6, '\0'));
        ::close(held);
    }
}

TEST_F(WipeCommand, ALinkGoesAndItsTargetStays)
{
    write(base() / "target.txt", "keep");
    fs::create_symlink(base() / "target.txt", work() / "link");
    EXPECT_EQ(run({ "wipe", "link" }, {}), 0) << terminal.errors;
    // symlink_status looks at the link itself; a plain exists() would follow it and miss a link
    // left dangling.
    EXPECT_FALSE(fs::exists(fs::symlink_status(work() / "link")));
    EXPECT_EQ(read(base() / "target.txt"), "keep");
}

TEST_F(WipeCommand, AFailureIsReportedInTheExitStatus)
{
    EXPECT_EQ(run({ "wipe", "missing.txt" }, {}), 1);
    EXPECT_EQ(terminal.errors, "missing.txt: Fehler beim Öffnen der Eingabe Datei !\n");
}

TEST_F(WipeCommand, ReadOnlyFilesFollowTheChosenAnswerAndAFileLeftIsReported)
{
    struct Case {
        std::vector<std::string> options;
        std::deque<std::string> answers;
        bool wiped;
    };
    const Case cases[] = {
        { { "--readonly=never" }, {}, false },
        { {}, {}, false },   // no terminal: the safe answer
        { {}, { "n" }, false },
        { {}, { "a" }, true },
        { { "--readonly=all" }, {}, true },
    };
    for (const auto& c : cases) {
        write(work() / "ro.txt", "ro");
        fs::permissions(work() / "ro.txt", fs::perms::owner_read);
        answers = c.answers;
        std::vector<std::string> arguments { "wipe" };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("ro.txt");
        // A file left is said and fails the command: a script must not take it for wiped.
        EXPECT_EQ(run(arguments, {}), c.wiped ? 0 : 1) << terminal.errors;
        EXPECT_EQ(terminal.errors, c.wiped ? "" : "ro.txt: wurde nicht vernichtet.\n");
        EXPECT_EQ(fs::exists(work() / "ro.txt"), !c.wiped) << c.options.size() << c.answers.size();
        // A file left is still read-only, so it goes before the next round writes the same name.
        if (fs::exists(work() / "ro.txt"))
            fs::remove(work() / "ro.txt");
    }
}

TEST_F(WipeCommand, EmptyDirectoriesGoOnlyWhenAsked)
{
    write(work() / "dir" / "f.txt", "f");
    fs::create_directories(work() / "empty" / "inner");
    EXPECT_EQ(run({ "wipe", "dir/f.txt" }, {}), 0);
    EXPECT_TRUE(fs::exists(work() / "dir"));
    EXPECT_TRUE(fs::exists(work() / "empty" / "inner"));

    write(work() / "dir" / "f.txt", "f");
    EXPECT_EQ(run({ "wipe", "--remove-empty-dirs", "dir/f.txt" }, {}), 0);
    // Equal to the end iterator means the work directory is empty, so even empty/inner went,
    // though only dir/f.txt was named.
    EXPECT_EQ(fs::directory_iterator(work()), fs::directory_iterator());
}

TEST_F(WipeCommand, OnlyTheFilesLeftAreReported)
{
    write(work() / "a.txt", "a");
    write(work() / "ro.txt", "ro");
    write(work() / "b.txt", "b");
    fs::permissions(work() / "ro.txt", fs::perms::owner_read);
    // The refused file stands between the two others, which shows that the command goes on after
    // it.
    EXPECT_EQ(run({ "wipe", "--readonly=never", "a.txt", "ro.txt", "b.txt" }, {}), 1);
    EXPECT_EQ(terminal.errors, "ro.txt: wurde nicht vernichtet.\n");
    EXPECT_FALSE(fs::exists(work() / "a.txt"));
    EXPECT_FALSE(fs::exists(work() / "b.txt"));
    EXPECT_TRUE(fs::exists(work() / "ro.txt"));
}

TEST_F(WipeCommand, TheRealProgramWithoutATerminalKeepsAReadOnlyFileAndFails)
{
    write(work() / "ro.txt", "ro");
    fs::permissions(work() / "ro.txt", fs::perms::owner_read);
    ProgramRun wipe = run_vorlex_cli({ "wipe", "ro.txt" }, "", work(), base());
    EXPECT_EQ(wipe.status, 1);
    EXPECT_EQ(wipe.errors, "ro.txt: wurde nicht vernichtet.\n");
    EXPECT_EQ(read(work() / "ro.txt"), "ro");
}

}
