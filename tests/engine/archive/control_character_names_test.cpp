/*
 * Makes an archive of two good members, gives the first a name with a control character, and
 * checks that extraction and listing skip it with one message yet still handle the second. The
 * last test goes the other way and offers such a file for adding.
 */
#include "tests/engine/archive/archive_fixture.h"

namespace {

// The literal is split because a hex escape takes in every hex digit that follows: the "be" of the
// next word would become part of \xFC.
const std::string invalid_name = "Fehler: Ung\xFCltiger Dateiname im Archiv ! Die Datei wird \xFC" "bersprungen.";

// Names with characters below 32 (ESC, BEL, CR, TAB ...) could rewrite a
// terminal that shows them and break the listing line at its tab: they are
// never stored, listed or made into file names.
class ControlCharacterNames : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        std::filesystem::create_directories(host("C:\\OUT"));
        write_file("C:\\EVIL.TXT", "boese");
        write_file("C:\\G.TXT", "gut");
        EXPECT_EQ(add("D:\\ARC.VX2", { "EVIL.TXT", "G.TXT" }), 0);
        archive = read_file("D:\\ARC.VX2");
        // AreNeverStored compares the messages without clearing them first, so nothing from this
        // setup may remain.
        ui.clear();
    }

    Bytes archive;
};

const std::string hostile_names[] = {
    "A\x1B[2JX.TXT", "X\rY.TXT", "BEL\x07.TXT", "TAB\tX.TXT", "NEU\nZEILE.TXT", "SUB\\\x01.TXT", "\x1F",
};

TEST_F(ControlCharacterNames, AreRefusedOnExtraction)
{
    for (const std::string& name : hostile_names) {
        write_file("D:\\ARC.VX2", rename_member(archive, 0, name));
        ui.clear();
        // The bad name is asked for explicitly, so its absence comes from the refusal and not from
        // the selection.
        EXPECT_EQ(extract("D:\\ARC.VX2", { name, "G.TXT" }), 0) << name;
        EXPECT_EQ(ui.messages(), std::vector<std::string> { invalid_name }) << name;
        EXPECT_EQ(files_below(host("C:\\OUT")), std::vector<std::string> { "G.TXT" }) << name;
        // Left in place, this file would satisfy the check of the next round even if nothing were
        // extracted.
        std::filesystem::remove(host("C:\\OUT\\G.TXT"));
    }
}

TEST_F(ControlCharacterNames, AreLeftOutOfTheListingWithTheMessage)
{
    for (const std::string& name : hostile_names) {
        write_file("D:\\ARC.VX2", rename_member(archive, 0, name));
        ui.clear();
        std::vector<std::string> lines;
        state::operation_state().member_list = [&lines](const std::string& line) { lines.push_back(line); };
        engine::archive_operation('L', "D:\\ARC.VX2", {}, {});
        // The callback refers to the local lines, so it is removed before the ASSERT below can
        // leave the test.
        state::operation_state().member_list = nullptr;
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_TRUE(lines[0].ends_with("\tG.TXT")) << name;
        EXPECT_EQ(ui.messages(), std::vector<std::string> { invalid_name }) << name;
    }
}

TEST_F(ControlCharacterNames, AreNeverStored)
{
    write_file("C:\\N.TXT", "neu");
    const std::string name = "ESC\x1B.TXT";
    write_file("C:\\" + name, "Steuerzeichen");
    EXPECT_EQ(add("D:\\NEU.VX2", { name, "N.TXT" }), 0);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { invalid_name });
    EXPECT_EQ(member_names(read_file("D:\\NEU.VX2")), std::vector<std::string> { "N.TXT" });
}

}
