/*
 * Checks three sets of rules by calling the engine directly, without any archive file: the text of
 * a listing line, the matching of member names, and the choice of a drive for temporary files. The
 * name tests compare return values only, one against a fixed table and one against name_matches
 * itself. The drive test works through the shared record behind engine::temp_drives(), which it
 * fills before each call and resets at the end.
 */
#include "engine/archive/internal/member_listing.h"
#include "engine/archive/name_matching.h"
#include "engine/context/temp_drive_choice.h"

#include "engine/context/engine_context.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(MemberListing, LineHasTheFixedColumns)
{
    engine::MemberHeader header;
    header.member_name = "SUB\\FILE.TXT";
    header.data_crc = 0x0AB;
    engine::compose_member_header(header, engine::method_des, 300, 0);
    // The 12 characters of the name are padded with 23 spaces to 35 columns, and the CRC 0x0AB is
    // filled up to four hex digits.
    EXPECT_EQ(engine::listing_line(header),
              "SUB\\FILE.TXT" + std::string(23, ' ') + "      300 00AB -DES-   \tSUB\\FILE.TXT");

    header.member_name = "LANGE\\VERZEICHNIS\\NAMEN\\SIND\\HIER\\\x84RGER.TXT";   // OEM "ä"
    header.data_crc = 0xFFFF;
    engine::compose_member_header(header, engine::method_srotor, 4000000000u, 0);
    // The full name has 43 characters, so the directory VERZEICHNIS gives way to "..": the 34
    // characters left need one space to reach column 35. The shown name has the umlaut converted
    // from 0x84 to 0xE4, while the name after the tab keeps its stored bytes.
    EXPECT_EQ(engine::listing_line(header), "LANGE\\..\\NAMEN\\SIND\\HIER\\\xE4RGER.TXT" + std::string(1, ' ')
                                                + " 4000000000 FFFF -SRT-   \t" + header.member_name);
}

TEST(NameMatching, LeftToRightWithoutBacktracking)
{
    struct Case {
        const char* name;
        const char* pattern;
        int result;
    };
    const Case cases[] = {
        { "SUB\\FILE.TXT", "SUB\\FILE.TXT", 1 },
        { "SUB\\FILE.TXT", "sub\\file.txt", 0 },   // case counts
        { "FILE.TXT", "FILE.TX", 0 },
        { "FILE.TX", "FILE.TXT", 0 },
        { "FILE.TXT", "*.TXT", 1 },
        { "FILE.TXT", "F?LE.*", 1 },
        { "A.B.C", "*.C", 0 },                        // "*" stops at the first "." and does not try again
        { "FILE", "FILE?", 0 },
        { "", "", 1 },
        { "X", "*", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::name_matches(c.name, c.pattern), c.result) << c.name << " / " << c.pattern;
}

// The table's plain names are looked up, not tried: every member must still be selected exactly
// when one of the names matches it one by one, zero bytes and wildcards included.
TEST(NameMatching, ASelectionAgreesWithTryingEachName)
{
    using namespace std::string_literals;
    const std::vector<std::string> tables[] = {
        { "SUB\\FILE.TXT", "A.B", "A.B", "X"s + '\0' },
        { "*.TXT", "DOK\\BRIEF.DOC" },
        { "F?LE.*", "B"s + '\0' + "*", "" },
        {},
    };
    const std::string members[] = {
        "SUB\\FILE.TXT", "sub\\file.txt", "SUB\\FILE.TX", "A.B", "A.B"s + '\0', "X", "X"s + '\0' + '\0',
        "X"s + '\0' + 'Y', "FILE.TXT", "DOK\\BRIEF.DOC", "DOK\\BRIEF.DO", "B"s + '\0' + "C", "B", "",
        "\0"s,
    };
    for (const auto& table : tables) {
        engine::NameSelection selection(table);
        for (const auto& member : members) {
            // Only a result of 1 counts as a match. For the empty table any_of yields false, so an
            // empty selection must select nothing.
            bool one_by_one = std::any_of(table.begin(), table.end(),
                                          [&](const std::string& name) { return engine::name_matches(member, name) == 1; });
            EXPECT_EQ(selection.selects(member), one_by_one) << member << " in a table of " << table.size();
        }
    }
}

TEST(TempDriveChoice, RoomForTheTemporaryFilesOrTheSpareDrive)
{
    struct Case {
        std::uint64_t total, temp_free, spare_free;
        const char* archive;
        int result;
        int drive_after;
    };
    // A result of 0 keeps the temp drive, 1 moves to the spare drive and -1 finds room on neither.
    // In the last case a wrapped doubling would give UINT64_MAX - 1, less than the free space, and
    // wrongly keep the drive.
    const Case cases[] = {
        { 100, 1000, 0, "D:\\A.VX2", 0, 3 },           // archive elsewhere: temp drive needs total
        { 100, 99, 0, "D:\\A.VX2", -1, 3 },
        { 100, 99, 101, "D:\\A.VX2", 1, 4 },
        { 100, 201, 0, "c:\\A.VX2", 0, 3 },            // same drive: more than twice the total
        { 100, 200, 0, "C:\\A.VX2", -1, 3 },           // exactly twice is not enough
        { 100, 200, 101, "C:\\A.VX2", 1, 4 },
        { 100, 200, 100, "C:\\A.VX2", -1, 3 },
        { 5000000000ULL, 10000000001ULL, 0, "C:\\A.VX2", 0, 3 },
        { UINT64_MAX, UINT64_MAX, 0, "C:\\A.VX2", -1, 3 },   // twice the total does not wrap
    };
    for (const auto& c : cases) {
        auto& drives = engine::temp_drives();
        // A result of 1 changes temp_drive in this shared record from 3 to 4, so each case has to
        // start from a fresh one.
        drives = engine::TempDrives { 3, 4, c.temp_free, c.spare_free, 0 };
        EXPECT_EQ(engine::choose_temp_drive(c.total, c.archive), c.result) << c.total << " " << c.temp_free;
        EXPECT_EQ(drives.temp_drive, c.drive_after) << c.total << " " << c.temp_free;
    }
    engine::temp_drives() = engine::TempDrives {};
}

}
