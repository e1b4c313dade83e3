/*
 * Damages the middle one of three stored members and extracts all three under both settings of
 * extract_past_damaged_members, comparing the abort flag, the message and the files written.
 */
#include "tests/engine/archive/archive_fixture.h"

namespace {

const std::string crc_message = "CRC Fehler in Archivdatei. Dechiffrierung nicht m\xF6glich !";

// A member whose stored data fails its CRC: the desktop's extraction ends
// there; with extract_past_damaged_members (the console) the member is
// passed over unwritten and the ones behind it are still extracted.
class DamagedMember : public ArchiveFixture { };

TEST_F(DamagedMember, EndsTheExtractionOrIsPassedOver)
{
    for (const char* name : { "EINS.TXT", "ZWEI.TXT", "DREI.TXT" })
        write_file(std::string("C:\\") + name, std::string(300, name[0]));
    ASSERT_EQ(add("D:\\ARC.VX2", { "EINS.TXT", "ZWEI.TXT", "DREI.TXT" }), 0);
    Bytes archive = read_file("D:\\ARC.VX2");
    const ParsedMember second = parse_archive(archive)[1];
    // The header's first byte, plus 2, leads past the header, and 20 more lands inside the stored
    // data. Flipping one bit keeps the length, so the third member stays where its header is
    // looked for.
    archive[second.header_offset + 2 + archive[second.header_offset] + 20] ^= 0x40;
    write_file("D:\\ARC.VX2", archive);

    struct Case {
        bool past_damaged;
        std::vector<std::string> written;
    };
    // The expected names stand in sorted order, not in the order of the archive.
    for (const Case& c : { Case { false, { "EINS.TXT" } }, Case { true, { "DREI.TXT", "EINS.TXT" } } }) {
        SCOPED_TRACE(c.past_damaged);
        // EINS.TXT from the first round must not count for the second.
        std::filesystem::remove_all(host("C:\\OUT"));
        std::filesystem::create_directories(host("C:\\OUT"));
        ui.clear();
        state::operation_state().extract_past_damaged_members = c.past_damaged;
        state::operation_state().output_name = "C:\\OUT\\";
        extract("D:\\ARC.VX2", { "EINS.TXT", "ZWEI.TXT", "DREI.TXT" });
        EXPECT_EQ(state::operation_state().abort_flag, !c.past_damaged);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { crc_message });
        EXPECT_EQ(files_below(host("C:\\OUT")), c.written);
        EXPECT_TRUE(temporary_files().empty());
    }
}

}
