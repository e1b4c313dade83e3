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
    std::size_t second_member = 0;
};

TEST_F(DamagedArchives, VerifySaysWhatIsWrongWithTheEnd)
{
    struct Case {
        const char* what;
        std::string archive;
        std::string output;
    };
    std::string first_zeroed = sound;
    first_zeroed[0] = '\0';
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
    EXPECT_EQ(read(work() / "x.vx2"), first_zeroed);
}

}
