/*
 * Damages small archives and checks the messages, the exit status and what stays on disk. The
 * first group cuts, extends or zeroes the intact archive kept in `sound` and writes the result
 * over x.vx2 before each check. The second changes one bit in the data of a middle member and
 * expects its neighbours to be extracted. Offsets are computed from the stored size in bytes 7 and
 * 8 of the member header, low byte first, so these tests depend on that layout.
 */
#include "tests/cli/program_run.h"

namespace {

namespace fs = std::filesystem;

// Archives whose end is not the end marker alone: verify and list say so
// and fail, and an archive whose first byte was zeroed never passes for an
// empty one.
class DamagedArchives : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        write(work() / "first.txt", std::string(300, 'a'));
        write(work() / "second.txt", std::string(300, 'b'));
        ASSERT_EQ(run({ "add", "x.vx2", "first.txt", "second.txt" }), 0) << terminal.errors;
        sound = read(work() / "x.vx2");
        // The first member: a header of 27 + 9 bytes and its stored data.
        second_member = 27 + 9 + (static_cast<unsigned char>(sound[7]) | static_cast<unsigned char>(sound[8]) << 8);
    }

    std::string sound;
    // Offset of the header of second.txt. With size bytes 44 and 1 the stored size is 44 + 256 =
    // 300, and the offset 27 + 9 + 300 = 336. The casts to unsigned char keep a byte of 128 or
    // more from counting as negative.
    std::size_t second_member = 0;
};

TEST_F(DamagedArchives, VerifySaysWhatIsWrongWithTheEnd)
{
    struct Case {
        const char* what;
        std::string archive;
        std::string output;
    };
    // A zero byte is the end marker, so zeroing the first byte puts the marker at the very start
    // and turns both members into data behind it.
    std::string first_zeroed = sound;
    first_zeroed[0] = '\0';
    // Each message names the last member before the end, or the file itself when there is none.
    // Cutting at second_member keeps first.txt whole but loses the marker; dropping the last byte
    // loses the marker alone.
    const Case cases[] = {
        { "cut at a member", sound.substr(0, second_member),
          "first.txt: in Ordnung\nDie Endmarke fehlt: Das Archiv endet nach first.txt (abgeschnitten ?).\n" },
        { "marker missing", sound.substr(0, sound.size() - 1),
          "first.txt: in Ordnung\nsecond.txt: in Ordnung\n"
          "Die Endmarke fehlt: Das Archiv endet nach second.txt (abgeschnitten ?).\n" },
        { "data behind", sound + "mehr",
          "first.txt: in Ordnung\nsecond.txt: in Ordnung\nHinter der Endmarke nach second.txt stehen weitere Daten.\n" },
        { "first byte zeroed", first_zeroed, "Hinter der Endmarke am Anfang der Datei stehen weitere Daten.\n" },
        { "nothing at all", "", "Die Endmarke fehlt: Die Datei hat keinen Inhalt.\n" },
    };
    for (const auto& c : cases) {
        write(work() / "x.vx2", c.archive);
        // Standard input is empty here, so verify has to manage without a password.
        ProgramRun verify = run_vorlex_cli({ "verify", "x.vx2" }, "", work(), base());
        EXPECT_EQ(verify.status, 1) << c.what;
        EXPECT_EQ(verify.output, c.output) << c.what;
    }

    write(work() / "x.vx2", std::string(1, '\0'));
    EXPECT_EQ(run({ "verify", "x.vx2" }), 0) << "the end marker alone is an empty archive";
    EXPECT_EQ(terminal.output, "");
}

TEST_F(DamagedArchives, ListShowsWhatIsThereAndFails)
{
    // The member that is still there must be listed although the run fails, so both output and
    // errors have content.
    write(work() / "x.vx2", sound.substr(0, second_member));
    EXPECT_EQ(run({ "list", "x.vx2" }), 1);
    EXPECT_NE(terminal.output.find("\tfirst.txt\n"), std::string::npos) << terminal.output;
    EXPECT_EQ(terminal.errors, "x.vx2: Fehler: Die Endmarke des Archivs fehlt. Das Archiv ist vermutlich abgeschnitten !\n");

    std::string first_zeroed = sound;
    first_zeroed[0] = '\0';
    write(work() / "x.vx2", first_zeroed);
    EXPECT_EQ(run({ "list", "x.vx2" }), 1);
    EXPECT_EQ(terminal.output, "");
    EXPECT_EQ(terminal.errors, "x.vx2: Fehler: Hinter der Endmarke des Archivs stehen weitere Daten !\n");
}

TEST_F(DamagedArchives, AnAddLeavesAnArchiveWithDataBehindItsMarkerAsItWas)
{
    std::string first_zeroed = sound;
    first_zeroed[0] = '\0';
    write(work() / "x.vx2", first_zeroed);
    write(work() / "neu.txt", "neu");
    EXPECT_EQ(run({ "add", "x.vx2", "neu.txt" }), 1);
    EXPECT_EQ(terminal.errors, "x.vx2: Fehler: Hinter der Endmarke des Archivs stehen weitere Daten !\n");
    // Comparing the bytes shows that the refused add rewrote nothing and the members behind the
    // early marker are still there.
    EXPECT_EQ(read(work() / "x.vx2"), first_zeroed);
}

}

namespace {

// A member damaged in the middle of an archive is reported and not written;
// the intact ones around it are still extracted, as other archivers do.
class DamagedMembers : public ConsoleTest { };

TEST_F(DamagedMembers, ExtractionGoesOnPastADamagedMember)
{
    // Each file repeats the first letter of its name, 300 times f, s or t, so members mixed up
    // with each other would show in the comparison at the end.
    for (const char* name : { "first.txt", "second.txt", "third.txt" })
        write(work() / name, std::string(300, name[0]));
    ASSERT_EQ(run({ "add", "x.vx2", "first.txt", "second.txt", "third.txt" }), 0) << terminal.errors;
    std::string archive = read(work() / "x.vx2");
    // Each member: a header of 27 bytes and its name, then its stored data.
    const std::size_t first_stored = static_cast<unsigned char>(archive[7]) | static_cast<unsigned char>(archive[8]) << 8;
    // Skips first.txt whole and then the header of second.txt: with a stored size of 300 this is
    // 36 + 300 + 37 = 373.
    const std::size_t second_data = 27 + 9 + first_stored + 27 + 10;
    // Exclusive-or with a nonzero value always changes the byte. Ten bytes into the data, it
    // leaves the header and its size field intact, so the next member can still be located.
    archive[second_data + 10] ^= 0x40;
    write(work() / "x.vx2", archive);

    struct Case {
        const char* what;
        std::vector<std::string> members;   // named on the command line; none: all
        std::vector<std::string> written;
    };
    // The second case names the damaged member first, so third.txt appears only if extraction
    // continues after the failure.
    const Case cases[] = {
        { "all members", {}, { "first.txt", "third.txt" } },
        { "named members", { "second.txt", "third.txt" }, { "third.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, or files from the case before would count as written.
        fs::remove_all(work() / "out");
        fs::create_directories(work() / "out");
        std::vector<std::string> arguments { "extract", "-C", "out", "x.vx2" };
        arguments.insert(arguments.end(), c.members.begin(), c.members.end());
        ProgramRun extracted = run_vorlex_cli(arguments, "geheim\n", work(), base());
        EXPECT_EQ(extracted.status, 1);
        EXPECT_EQ(extracted.errors, "second.txt: CRC Fehler in Archivdatei. Dechiffrierung nicht möglich !\n");
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(work() / "out"))
            written.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to match the expected
        // lists.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
        for (const std::string& name : written)
            EXPECT_EQ(read(work() / "out" / name), read(work() / name));
    }
    EXPECT_TRUE(temporary_files().empty());
}

}
