/*
 * Exercises the archive commands from the command line inward: each test writes files into a
 * working directory, calls run with the arguments, and then checks the exit status, the captured
 * terminal text and the files left behind. Status 0 stands for full success, 1 for work that
 * failed or was only partly done, and 2 for a call refused because of its arguments. Messages are
 * mostly compared whole, so a change of wording or of member order shows up here.
 */
#include "tests/cli/console_fixture.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Covers every byte value, so data that is altered by text handling, such as zero bytes or line
// ends, would not survive the round trip unnoticed.
std::string every_byte_value(std::size_t repeats)
{
    std::string data;
    for (std::size_t r = 0; r < repeats; ++r)
        for (int b = 0; b < 256; ++b)
            data += static_cast<char>(b);
    return data;
}

using ArchiveCommands = ConsoleTest;

TEST_F(ArchiveCommands, AddListExtractVerifyRoundTripWithBothCiphers)
{
    // 40 * 256 + 4 = 10244 bytes, which is no multiple of eight, so the last DES block is a
    // partial one.
    const std::string binary = every_byte_value(40) + "tail";
    write(work() / "notes.txt", "Hallo Welt\n");
    write(work() / "sub" / "data.bin", binary);
    write(work() / "sub" / "deeper" / "Ä.txt", "umlaut");
    for (const char* cipher : { "--des", "--zuvore" }) {
        // The second cipher starts from an empty output directory; otherwise files from the first
        // pass would already exist and could hide a failed extraction.
        fs::remove_all(work() / "out");
        fs::create_directory(work() / "out");
        ASSERT_EQ(run({ "add", cipher, "-r", "a.vx2", "notes.txt", "sub" }), 0) << terminal.errors;

        // Member names use backslashes although the files were given with the host's separators.
        EXPECT_EQ(listed_names("a.vx2"),
                  (std::vector<std::string> { "notes.txt", "sub\\data.bin", "sub\\deeper\\Ä.txt" })) << cipher;
        std::string tag = std::string(cipher) == "--des" ? "-DES-" : "-SRT-";
        // The listing has to be searched before verify runs, because terminal.output then holds
        // verify's lines alone, as the exact comparison below shows.
        EXPECT_NE(terminal.output.find(tag), std::string::npos) << terminal.output;

        EXPECT_EQ(run({ "verify", "a.vx2" }), 0) << terminal.output;
        EXPECT_EQ(terminal.output,
                  "notes.txt: in Ordnung\nsub\\data.bin: in Ordnung\nsub\\deeper\\Ä.txt: in Ordnung\n");

        ASSERT_EQ(run({ "extract", "-C", "out", "a.vx2" }), 0) << terminal.errors;
        EXPECT_EQ(read(work() / "out" / "notes.txt"), "Hallo Welt\n") << cipher;
        EXPECT_EQ(read(work() / "out" / "sub" / "data.bin"), binary) << cipher;
        EXPECT_EQ(read(work() / "out" / "sub" / "deeper" / "Ä.txt"), "umlaut") << cipher;
        EXPECT_TRUE(temporary_files().empty());
        // Without this the next cipher would add to the existing archive instead of creating one.
        fs::remove(work() / "a.vx2");
    }
}

TEST_F(ArchiveCommands, RecursionTakesFilesBeforeSubdirectoriesAndReportsEachLinkAndSpecialFileItSkips)
{
    // z.txt sorts after the directories a and b by name, so finding it first in the archive proves
    // that files precede subdirectories.
    write(work() / "tree" / "z.txt", "z");
    write(work() / "tree" / "a" / "y.txt", "y");
    write(work() / "tree" / "b" / "x.txt", "x");
    // The link targets lie outside the tree: if a link were followed, "outside" would end up in
    // the archive.
    write(base() / "elsewhere" / "secret.txt", "outside");
    fs::create_directory_symlink(base() / "elsewhere", work() / "tree" / "c_link");
    fs::create_symlink(base() / "elsewhere" / "secret.txt", work() / "tree" / "file_link");
    // Opening a FIFO for reading normally blocks until a writer appears, so the program must
    // recognise it without opening it as a file.
    ASSERT_EQ(::mkfifo((work() / "tree" / "a" / "pipe").c_str(), 0600), 0);

    // Skipped entries turn the status into 1, yet the archive is still written with the remaining
    // files.
    EXPECT_EQ(run({ "add", "-r", "t.vx2", "tree" }), 1);
    const std::string tree = (work() / "tree").string();
    // The messages follow the same walk as the members: both links at the top of the tree come
    // before the pipe inside a.
    EXPECT_EQ(terminal.errors, tree + "/c_link: ist eine symbolische Verknüpfung und wird übersprungen.\n"
                                   + tree + "/file_link: ist eine symbolische Verknüpfung und wird übersprungen.\n"
                                   + tree + "/a/pipe: ist keine gewöhnliche Datei und wird übersprungen.\n");
    EXPECT_EQ(listed_names("t.vx2"),
              (std::vector<std::string> { "tree\\z.txt", "tree\\a\\y.txt", "tree\\b\\x.txt" }));
}

TEST_F(ArchiveCommands, AddingToAnArchivePutsNewMembersFirstAndReplacesByName)
{
    write(work() / "a.txt", "old a");
    write(work() / "b.txt", "b");
    ASSERT_EQ(run({ "add", "x.vx2", "a.txt", "b.txt" }), 0) << terminal.errors;
    // a.txt changes between the two calls, so the extracted text tells which of the two versions
    // the archive kept.
    write(work() / "a.txt", "new a");
    write(work() / "c.txt", "c");
    ASSERT_EQ(run({ "add", "--zuvore", "x.vx2", "c.txt", "a.txt" }), 0) << terminal.errors;

    // The new members stand in the order of the call, c.txt then a.txt; b.txt follows from the old
    // archive, and the old a.txt is gone instead of being listed twice.
    EXPECT_EQ(listed_names("x.vx2"), (std::vector<std::string> { "c.txt", "a.txt", "b.txt" }));
    fs::create_directory(work() / "out");
    ASSERT_EQ(run({ "extract", "-C", "out", "x.vx2", "a.txt" }), 0) << terminal.errors;
    EXPECT_EQ(read(work() / "out" / "a.txt"), "new a");
    EXPECT_EQ(fs::directory_iterator(work() / "out")->path().filename(), "a.txt");
}

TEST_F(ArchiveCommands, RefusedArgumentsLeaveEverythingAsItWas)
{
    write(base() / "outside.txt", "o");
    write(work() / "plain.txt", "not an archive");
    write(work() / "f.txt", "f");
    fs::create_directory(work() / "dir");
    // says is a fragment that must occur somewhere in the error text, not the whole message.
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // The add cases aim at n.vx2, which must not come into being, except the one that aims at
    // plain.txt, whose content is checked after the loop.
    const Case cases[] = {
        { { "add", "n.vx2", "../outside.txt" }, "nicht unter dem aktuellen Verzeichnis" },
        { { "add", "n.vx2", (base() / "outside.txt").string() }, "nicht unter dem aktuellen Verzeichnis" },
        { { "add", "n.vx2", "dir" }, "-r" },
        { { "add", "n.vx2", "missing.txt" }, "nicht gefunden" },
        { { "add", "plain.txt", "f.txt" }, "--force" },
        { { "add", "--des", "--zuvore", "n.vx2", "f.txt" }, "--des" },
        { { "add", "--bogus", "n.vx2", "f.txt" }, "Unbekannte Option" },
        { { "add", "n.vx2" }, "Zu wenige" },
        { { "extract", "--overwrite=sometimes", "n.vx2" }, "--overwrite" },
        { { "wipe", "dir" }, "Verzeichnis" },
        { { "frobnicate" }, "Unbekannter Befehl" },
        { {}, "Aufruf" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.says;
        EXPECT_NE(terminal.errors.find(c.says), std::string::npos) << terminal.errors;
        EXPECT_FALSE(fs::exists(work() / "n.vx2")) << c.says;
    }
    EXPECT_EQ(read(work() / "plain.txt"), "not an archive");
    EXPECT_TRUE(fs::exists(work() / "dir"));
}

TEST_F(ArchiveCommands, ForceReplacesAFileThatIsNoArchive)
{
    write(work() / "plain.txt", "not an archive");
    write(work() / "f.txt", "f");
    // The same call without --force is refused with status 2, as the case table of the previous
    // test shows.
    ASSERT_EQ(run({ "add", "--force", "plain.txt", "f.txt" }), 0) << terminal.errors;
    EXPECT_EQ(listed_names("plain.txt"), (std::vector<std::string> { "f.txt" }));
}

TEST_F(ArchiveCommands, ThePasswordMustHaveOneToEightCharacters)
{
    write(work() / "f.txt", "f");
    struct Case {
        // Each element is one line of input; an empty deque means that no input comes at all,
        // which must give the same message as an empty line.
        std::deque<std::string> input;
        const char* message;
    };
    // "neunzeich" has nine characters, one too many. The last text also has nine, though it takes
    // 21 bytes in UTF-8.
    const Case cases[] = {
        { {}, "Fehler: Passwort Eingabe erwartet." },
        { { "" }, "Fehler: Passwort Eingabe erwartet." },
        { { "neunzeich" }, "Fehler: Das Passwort hat höchstens 8 Zeichen !" },
        { { "ü€ü€ü€ü€x" }, "Fehler: Das Passwort hat höchstens 8 Zeichen !" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run({ "add", "p.vx2", "f.txt" }, c.input), 1);
        EXPECT_EQ(terminal.errors, std::string(c.message) + "\n");
        EXPECT_FALSE(fs::exists(work() / "p.vx2"));
    }
    // Eight characters are just allowed, and the name p.vx2 is still free because the refused
    // calls left nothing behind.
    EXPECT_EQ(run({ "add", "p.vx2", "f.txt" }, { "achtzeic" }), 0) << terminal.errors;
    // Characters outside ASCII are accepted in a password, here one of two bytes and one of three
    // in UTF-8.
    EXPECT_EQ(run({ "add", "q.vx2", "f.txt" }, { "ü€" }), 0) << terminal.errors;
}

TEST_F(ArchiveCommands, ExtractionHonoursFlatAndTheOverwriteAnswer)
{
    write(work() / "sub" / "f.txt", "from archive");
    ASSERT_EQ(run({ "add", "-r", "x.vx2", "sub" }), 0) << terminal.errors;
    fs::create_directory(work() / "flat");
    // --flat drops the directory: the member sub\f.txt lands directly in flat.
    ASSERT_EQ(run({ "extract", "--flat", "-C", "flat", "x.vx2" }), 0) << terminal.errors;
    EXPECT_EQ(read(work() / "flat" / "f.txt"), "from archive");

    struct Case {
        std::vector<std::string> options;
        std::deque<std::string> answers;
        const char* expected;
        int status;
        std::string said;   // every kept file is named
    };
    const Case cases[] = {
        { { "--overwrite=never" }, {}, "mine", 0, "f.txt: existiert schon und bleibt unverändert.\n" },
        { { "--overwrite=all" }, {}, "from archive", 0, "" },
        // No terminal to ask on: the safe answer, but not one the user chose.
        { {}, {}, "mine", 1, "f.txt: existiert schon und bleibt unverändert (kein Terminal zum Fragen).\n" },
        { {}, { "n" }, "mine", 0, "" },
        { {}, { "j" }, "from archive", 0, "" },
    };
    for (const auto& c : cases) {
        // Every case needs the file back as "mine", since an earlier case may have overwritten it.
        write(work() / "flat" / "f.txt", "mine");
        // The replies to the overwrite question are set anew for each case, so none is left over
        // from the one before.
        answers = c.answers;
        std::vector<std::string> arguments { "extract", "--flat", "-C", "flat" };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("x.vx2");
        EXPECT_EQ(run(arguments), c.status) << terminal.errors;
        EXPECT_EQ(read(work() / "flat" / "f.txt"), c.expected) << c.options.size() << c.answers.size();
        EXPECT_EQ(terminal.errors, c.said) << c.options.size() << c.answers.size();
    }
}

TEST_F(ArchiveCommands, AKeptFileIsNamedWholeEvenWhenTheQuestionWasCutShort)
{
    // The engine's question holds at most 255 characters: a long name leaves no room for its end.
    const std::string long_name = std::string(220, 'n') + ".txt";
    write(work() / long_name, "lang");
    // A name with a blank would come out short if it were cut at the first space.
    write(work() / "a b.txt", "mit Leerzeichen");
    ASSERT_EQ(run({ "add", "x.vx2", long_name, "a b.txt" }), 0) << terminal.errors;
    // Without -C the members go to the working directory, where the source files still exist, so
    // both collide.
    EXPECT_EQ(run({ "extract", "--overwrite=never", "x.vx2" }), 0) << terminal.errors;
    EXPECT_EQ(terminal.errors, long_name + ": existiert schon und bleibt unverändert.\n"
                                           "a b.txt: existiert schon und bleibt unverändert.\n");
}

TEST_F(ArchiveCommands, NamedMembersAreExtractedAndMissingOnesReported)
{
    write(work() / "a.txt", "a");
    write(work() / "b.txt", "b");
    ASSERT_EQ(run({ "add", "x.vx2", "a.txt", "b.txt" }), 0);
    fs::create_directory(work() / "out");
    // One missing name makes the status 1 but doesn't stop b.txt from being extracted; a.txt stays
    // out because it wasn't named.
    EXPECT_EQ(run({ "extract", "-C", "out", "x.vx2", "b.txt", "nothere.txt" }), 1);
    EXPECT_NE(terminal.errors.find("nothere.txt: ist nicht im Archiv."), std::string::npos) << terminal.errors;
    EXPECT_EQ(read(work() / "out" / "b.txt"), "b");
    EXPECT_FALSE(fs::exists(work() / "out" / "a.txt"));
}

TEST_F(ArchiveCommands, VerifyNamesTheDamagedMember)
{
    write(work() / "first.txt", std::string(300, 'a'));
    write(work() / "second.txt", std::string(300, 'b'));
    write(work() / "third.txt", std::string(300, 'c'));
    ASSERT_EQ(run({ "add", "x.vx2", "first.txt", "second.txt", "third.txt" }), 0);
    std::string archive = read(work() / "x.vx2");
    // Headers are 27 + 9 or 10 bytes; the second member's data begins behind two headers and the first data.
    std::size_t first_header = 27 + 9;
    // The stored size is read low byte first: 0x2C, 0x01 would give 44 + 256 = 300. The casts keep
    // bytes above 0x7F from turning negative.
    std::size_t first_stored = static_cast<unsigned char>(archive[7]) | static_cast<unsigned char>(archive[8]) << 8;
    std::size_t second_data = first_header + first_stored + 27 + 10;
    // XOR flips one bit, so the byte is certain to change whatever the encryption produced there.
    archive[second_data + 5] ^= 0x40;
    write(work() / "x.vx2", archive);

    // The damage stays within its member: third.txt is still found and verified.
    EXPECT_EQ(run({ "verify", "x.vx2" }, {}), 1);
    EXPECT_EQ(terminal.output,
              "first.txt: in Ordnung\nsecond.txt: beschädigt (CRC-Fehler)\nthird.txt: in Ordnung\n");

    // The second member is still damaged, but an invalid first header ends the check before any
    // member is reported.
    archive[1] ^= 0x01;   // the first header's sum
    write(work() / "x.vx2", archive);
    EXPECT_EQ(run({ "verify", "x.vx2" }, {}), 1);
    EXPECT_EQ(terminal.output, "Der erste Mitgliedskopf ist ungültig.\n");
    EXPECT_EQ(terminal.errors, "x.vx2: Fehler: Ungültiger Dateiheader !\n");
}

}
