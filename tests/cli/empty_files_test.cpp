/*
 * Checks how an add treats files without content: it reports and skips them with status 0, removes
 * an older member of the same name, and can leave an archive of one zero byte that later accepts
 * members. Messages are checked before listed_names, whose own run replaces them.
 */
#include "tests/cli/console_fixture.h"

namespace {

namespace fs = std::filesystem;

// The format stores no empty file: each one is reported, and an archive
// left with the end marker alone is still an archive to add to.
using EmptyFiles = ConsoleTest;

TEST_F(EmptyFiles, EachSkippedEmptyFileIsReported)
{
    // The full file stands between two empty ones, so storing it shows that a skipped file does
    // not stop the add.
    write(work() / "leer.txt", "");
    write(work() / "voll.txt", "Inhalt");
    write(work() / "auch_leer.txt", "");
    EXPECT_EQ(run({ "add", "a.vx2", "leer.txt", "voll.txt", "auch_leer.txt" }), 0) << terminal.errors;
    EXPECT_EQ(terminal.errors, "leer.txt: ist leer und wird nicht gespeichert.\n"
                               "auch_leer.txt: ist leer und wird nicht gespeichert.\n");
    EXPECT_EQ(listed_names("a.vx2"), std::vector<std::string> { "voll.txt" });
}

TEST_F(EmptyFiles, AnEmptyFileStillDropsTheOldMemberOfItsName)
{
    write(work() / "notiz.txt", "alter Inhalt");
    write(work() / "bleibt.txt", "bleibt");
    ASSERT_EQ(run({ "add", "a.vx2", "notiz.txt", "bleibt.txt" }), 0) << terminal.errors;
    write(work() / "notiz.txt", "");
    EXPECT_EQ(run({ "add", "a.vx2", "notiz.txt" }), 0) << terminal.errors;
    EXPECT_EQ(terminal.errors, "notiz.txt: ist leer und wird nicht gespeichert; ein gleichnamiges Mitglied wurde, "
                               "falls vorhanden, aus dem Archiv entfernt.\n");
    EXPECT_EQ(listed_names("a.vx2"), std::vector<std::string> { "bleibt.txt" });
}

TEST_F(EmptyFiles, AnArchiveOfTheEndMarkerAloneIsAddedTo)
{
    write(work() / "leer.txt", "");
    ASSERT_EQ(run({ "add", "a.vx2", "leer.txt" }), 0) << terminal.errors;
    // Even with nothing to store, the add creates the archive.
    ASSERT_EQ(read(work() / "a.vx2"), std::string(1, '\0'));

    write(work() / "voll.txt", "Inhalt");
    EXPECT_EQ(run({ "add", "a.vx2", "voll.txt" }), 0) << terminal.errors;
    EXPECT_EQ(listed_names("a.vx2"), std::vector<std::string> { "voll.txt" });

    // Any other file that is no archive still needs --force.
    write(work() / "b.vx2", std::string(2, '\0'));
    // Two zero bytes are a marker with a byte behind it, not the marker alone; status 2 and the
    // unchanged content show the refusal.
    EXPECT_EQ(run({ "add", "b.vx2", "voll.txt" }), 2);
    EXPECT_EQ(read(work() / "b.vx2"), std::string(2, '\0'));
}

}
