#include "tests/engine/archive/archive_fixture.h"

#include "platform/text_and_time/dos_date_time.h"
#include "platform/files/file.h"

#include <utime.h>

namespace {

class ArchiveExtract : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        std::filesystem::create_directories(host("C:\\OUT"));
    }
    // Stores the files (name, content) in D:\ARC.VX2 and removes them from C:.
    Bytes make_archive(const std::vector<std::pair<std::string, Bytes>>& files, bool des = false)
    {
        std::vector<std::string> names;
        for (const auto& [name, content] : files) {
            write_file("C:\\" + name, content);
            names.push_back(name);
        }
        state::operation_state().use_des = des;
        EXPECT_EQ(add("D:\\ARC.VX2", names), 0);
        for (const auto& name : names)
            std::filesystem::remove(host("C:\\" + name));
        ui.clear();
        return read_file("D:\\ARC.VX2");
    }
    static Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
    static Bytes with_fixed_sum(Bytes archive, std::size_t header_offset)
    {
        std::size_t h = archive[header_offset];
        archive[header_offset + 1] = static_cast<std::uint8_t>(
            std::accumulate(archive.begin() + header_offset + 2, archive.begin() + header_offset + 2 + h, 0u));
        return archive;
    }
};

TEST_F(ArchiveExtract, RoundTripWithBothCiphersKeepsContentAndTime)
{
    const std::size_t lengths[] = { 1, 7, 8, 9, 127, 128, 129, 512, 513, 5000 };
    for (bool des : { true, false }) {
        std::vector<std::pair<std::string, Bytes>> files;
        std::vector<std::string> names;
        for (std::size_t length : lengths) {
            files.emplace_back("SUB\\F" + std::to_string(length) + ".BIN", some_bytes(length, length));
            names.push_back(files.back().first);
        }
        for (const auto& [name, content] : files)
            write_file("C:\\" + name, content);
        // 07 seconds: the extracted file gets 06 (DOS keeps two-second steps)
        const std::int64_t when = platform::unix_from_local({ 2001, 2, 3, 4, 5, 7 });
        utimbuf times { when, when };
        ASSERT_EQ(utime(host("C:\\SUB\\F9.BIN").c_str(), &times), 0);
        state::operation_state().use_des = des;
        ASSERT_EQ(add("D:\\ARC.VX2", names), 0);
        std::filesystem::remove_all(host("C:\\SUB"));
        ui.clear();

        EXPECT_EQ(extract("D:\\ARC.VX2", names), 0);
        EXPECT_FALSE(state::operation_state().abort_flag);
        EXPECT_TRUE(ui.messages().empty());
        for (const auto& [name, content] : files)
            EXPECT_EQ(read_file("C:\\OUT\\" + name), content) << name << (des ? " DES" : " Z-Uvore");
        auto extracted = platform::File::open("C:\\OUT\\SUB\\F9.BIN", platform::OpenMode::Read);
        ASSERT_TRUE(extracted.ok());
        EXPECT_EQ(*extracted->date_time(), platform::pack_dos_date_time({ 2001, 2, 3, 4, 5, 6 }));
        EXPECT_TRUE(extracted->close());
        EXPECT_EQ(ui.ciphers, std::vector<engine::Cipher>(names.size(), des ? engine::Cipher::Des : engine::Cipher::Srotor));
        EXPECT_EQ(ui.phases, std::vector<engine::Phase>(names.size(), engine::Phase::Decrypting));
        EXPECT_TRUE(temporary_files().empty());
        std::filesystem::remove_all(host("C:\\OUT\\SUB"));
        ui.clear();
    }
}

TEST_F(ArchiveExtract, WithoutDirectoriesTheFileLandsInTheTarget)
{
    make_archive({ { "SUB\\DEEP\\B.TXT", text("bbb") } });
    state::settings().CD = 0;
    EXPECT_EQ(extract("D:\\ARC.VX2", { "SUB\\DEEP\\B.TXT" }), 0);
    EXPECT_EQ(files_below(host("C:\\OUT")), std::vector<std::string> { "B.TXT" });
    EXPECT_EQ(read_file("C:\\OUT\\B.TXT"), text("bbb"));
}

TEST_F(ArchiveExtract, AWrongPasswordOnAFileWithoutPadBytesGivesOtherBytesOfTheRightLength)
{
    // 24 bytes fill their DES blocks: nothing tells the password.
    make_archive({ { "A.TXT", text("Klartext mit Inhalt 24 B") } }, true);
    state::operation_state().session_password.assign("anders");
    EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    Bytes out = read_file("C:\\OUT\\A.TXT");
    EXPECT_EQ(out.size(), 24u);
    EXPECT_NE(out, text("Klartext mit Inhalt 24 B"));
}

TEST_F(ArchiveExtract, CountTwoStopsReadingAfterTheSecondMember)
{
    Bytes archive = make_archive({ { "A.TXT", text("a") }, { "B.TXT", text("b") }, { "C.TXT", text("c") } });
    auto members = parse_archive(archive);
    archive[members[2].header_offset + 1] ^= 1;   // the third header is damaged
    write_file("D:\\ARC.VX2", archive);

    EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT", "B.TXT" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(files_below(host("C:\\OUT")), (std::vector<std::string> { "A.TXT", "B.TXT" }));

    EXPECT_EQ(extract("D:\\ARC.VX2", { "C.TXT" }), 1);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler: Ung\xFCltiger Dateiheader !" });
}

TEST_F(ArchiveExtract, OverwriteQuestionYesAllNo)
{
    using Answer = state::QuestionAnswer;
    struct Case {
        std::vector<Answer> answers;
        std::vector<std::string> expected;   // content of A, B, C afterwards
        std::size_t questions;
    };
    const Case cases[] = {
        { { Answer::Yes, Answer::No }, { "neu A", "alt", "alt" }, 3 },   // the third is asked too: no
        { { Answer::All }, { "neu A", "neu B", "neu C" }, 1 },
        { { Answer::No, Answer::All }, { "alt", "neu B", "neu C" }, 2 },
    };
    for (const auto& c : cases) {
        make_archive({ { "A.TXT", text("neu A") }, { "B.TXT", text("neu B") }, { "C.TXT", text("neu C") } });
        for (const char* name : { "A", "B", "C" })
            write_file(std::string("C:\\OUT\\") + name + ".TXT", "alt");
        ui.question_answers.assign(c.answers.begin(), c.answers.end());
        state::operation_state().ask_overwrite = true;
        EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT", "B.TXT", "C.TXT" }), 0);
        auto questions = ui.lines_starting_with("question: ");
        ASSERT_EQ(questions.size(), c.questions);
        EXPECT_EQ(questions[0], "question: Die Datei mit dem Namen A.TXT existiert schon!  \xDC" "berschreiben ?");
        EXPECT_EQ(read_file("C:\\OUT\\A.TXT"), text(c.expected[0]));
        EXPECT_EQ(read_file("C:\\OUT\\B.TXT"), text(c.expected[1]));
        EXPECT_EQ(read_file("C:\\OUT\\C.TXT"), text(c.expected[2]));
        EXPECT_TRUE(temporary_files().empty());
    }
}

TEST_F(ArchiveExtract, TheArchiveBeingReadIsNeverOverwrittenEvenAfterAll)
{
    make_archive({ { "A.TXT", text("neu A") }, { "ARC.VX2", text("neu") } });
    std::filesystem::copy_file(host("D:\\ARC.VX2"), host("C:\\OUT\\ARC.VX2"));
    const Bytes archive = read_file("C:\\OUT\\ARC.VX2");
    write_file("C:\\OUT\\A.TXT", "alt");
    ui.question_answers = { state::QuestionAnswer::All };
    state::operation_state().ask_overwrite = true;
    // spelled otherwise, but the same file
    EXPECT_EQ(extract("c:\\out\\arc.vx2", { "A.TXT", "ARC.VX2" }), 0);
    EXPECT_EQ(ui.messages(), std::vector<std::string> {
                                 "Die Eingabedatei kann nicht auf sich selbst kopiert werden und wird \xFC" "bersprungen !" });
    EXPECT_EQ(read_file("C:\\OUT\\ARC.VX2"), archive);
    EXPECT_EQ(read_file("C:\\OUT\\A.TXT"), text("neu A"));
}

TEST_F(ArchiveExtract, HostileMemberNamesWriteNothingOutsideTheTarget)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const char* invalid = "Fehler: Ung\xFCltiger Dateiname im Archiv ! Die Datei wird \xFC" "bersprungen.";
    const Case cases[] = {
        { "..\\X.TXT", invalid },
        { "C:\\X.TXT", invalid },
        { "C:X.TXT", invalid },
        { "\\X.TXT", invalid },
        { "A\\..\\..\\X.TXT", invalid },
        { "A\\\\X.TXT", invalid },
        { "A\\.\\..\\X.TXT", invalid },
        { "..", invalid },
        { "A\\", invalid },
        // "/" is a character of the DOS name, never a separator: no such file can be made
        { "../X.TXT", "Fehler beim Erstellen der Datei ! Datentr\xE4ger schreibgesch\xFCtzt ?" },
    };
    for (bool directories : { true, false }) {
        state::settings().CD = directories ? 1 : 0;
        for (const auto& c : cases) {
            ui.clear();
            Bytes archive = make_archive({ { "EVIL.TXT", text("boese") }, { "G.TXT", text("gut") } });
            write_file("D:\\ARC.VX2", rename_member(archive, 0, c.name));
            EXPECT_EQ(extract("D:\\ARC.VX2", { c.name, "G.TXT" }), 0) << c.name;
            EXPECT_EQ(ui.messages(), std::vector<std::string> { c.message }) << c.name;
            EXPECT_EQ(files_below(root / "c"), std::vector<std::string> { "OUT/G.TXT" }) << c.name;
            EXPECT_EQ(files_below(root / "d"), std::vector<std::string> { "ARC.VX2" }) << c.name;
            EXPECT_TRUE(temporary_files().empty()) << c.name;
            std::filesystem::remove(host("C:\\OUT\\G.TXT"));
        }
    }
}

TEST_F(ArchiveExtract, ASymbolicLinkOnTheWayIsNotFollowed)
{
    std::filesystem::create_directories(root / "outside");
    std::filesystem::create_directory_symlink(root / "outside", host("C:\\OUT\\LINK"));
    make_archive({ { "LINK\\X.TXT", text("x") }, { "G.TXT", text("gut") } });
    EXPECT_EQ(extract("D:\\ARC.VX2", { "LINK\\X.TXT", "G.TXT" }), 0);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string> { "Fehler beim Erstellen der Datei ! Datentr\xE4ger schreibgesch\xFCtzt ?" });
    EXPECT_TRUE(files_below(root / "outside").empty());
    EXPECT_EQ(read_file("C:\\OUT\\G.TXT"), text("gut"));
}

TEST_F(ArchiveExtract, ACrcMismatchLeavesTheOutputAsItWas)
{
    Bytes archive = make_archive({ { "A.TXT", some_bytes(300, 1) }, { "B.TXT", text("b") } });
    auto members = parse_archive(archive);
    archive[members[0].header_offset + 32 + 100] ^= 0x40;   // a byte of A's stored data
    write_file("D:\\ARC.VX2", archive);
    write_file("C:\\OUT\\A.TXT", "alt");

    EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT", "B.TXT" }), 1);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "CRC Fehler in Archivdatei. Dechiffrierung nicht m\xF6glich !" });
    EXPECT_EQ(read_file("C:\\OUT\\A.TXT"), text("alt"));
    EXPECT_EQ(files_below(host("C:\\OUT")), std::vector<std::string> { "A.TXT" });
    EXPECT_TRUE(temporary_files().empty());
}

// The stored data is checked while it is decrypted: a member cut short by the end of the archive,
// or with a damaged byte, leaves nothing under the output name, with either cipher.
TEST_F(ArchiveExtract, MemberDataCutShortOrDamagedLeavesTheOutputAsItWas)
{
    for (bool des : { false, true })
        for (bool cut : { false, true }) {
            std::string what = std::string(des ? "DES " : "Z-Uvore ") + (cut ? "cut" : "damaged");
            Bytes archive = make_archive({ { "A.TXT", some_bytes(70000, 3) } }, des);
            std::size_t data_start = parse_archive(archive)[0].header_offset + 32;
            if (cut)
                archive.resize(data_start + 40000);
            else
                archive[data_start + 69000] ^= 0x01;
            write_file("D:\\ARC.VX2", archive);
            write_file("C:\\OUT\\A.TXT", "alt");

            EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT" }), 1) << what;
            EXPECT_TRUE(state::operation_state().abort_flag) << what;
            EXPECT_EQ(ui.messages(), std::vector<std::string> { cut ? "Fehler beim Lesen der Datei !"
                                                                    : "CRC Fehler in Archivdatei. Dechiffrierung nicht m\xF6glich !" })
                << what;
            EXPECT_EQ(read_file("C:\\OUT\\A.TXT"), text("alt")) << what;
            EXPECT_EQ(files_below(host("C:\\OUT")), std::vector<std::string> { "A.TXT" }) << what;
            EXPECT_TRUE(temporary_files().empty()) << what;
        }
}

TEST_F(ArchiveExtract, AnUnknownMethodIsPassedOver)
{
    Bytes archive = make_archive({ { "A.TXT", text("a") }, { "B.TXT", text("b") } });
    std::size_t at = parse_archive(archive)[0].header_offset;
    std::copy_n("-LH5-", 5, archive.begin() + at + 2);
    write_file("D:\\ARC.VX2", with_fixed_sum(archive, at));
    EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT", "B.TXT" }), 0);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler: Unbekanntes Archivformat !" });
    EXPECT_EQ(files_below(host("C:\\OUT")), std::vector<std::string> { "B.TXT" });
}

TEST_F(ArchiveExtract, ExtendedHeadersAreSkippedBeforeTheData)
{
    Bytes archive = make_archive({ { "A.TXT", text("mit Erweiterung") } });
    const std::size_t h = archive[0];
    const Bytes extended = { 0x40, 1, 2, 3, 0, 0 };
    std::uint32_t stored = parse_archive(archive)[0].stored_size + extended.size();
    archive.insert(archive.begin() + 2 + h, extended.begin(), extended.end());
    archive[2 + h - 2] = static_cast<std::uint8_t>(extended.size());
    for (std::size_t copy : { 7u, 11u })
        for (int i = 0; i < 4; ++i)
            archive[copy + i] = static_cast<std::uint8_t>(stored >> (8 * i));
    write_file("D:\\ARC.VX2", with_fixed_sum(archive, 0));

    EXPECT_EQ(extract("D:\\ARC.VX2", { "A.TXT" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(read_file("C:\\OUT\\A.TXT"), text("mit Erweiterung"));
}

TEST_F(ArchiveExtract, ListingGivesOneLinePerMemberAndIgnoresTheTables)
{
    make_archive({ { "A.TXT", text("a") }, { "SUB\\B.TXT", text("b") } }, true);
    std::vector<std::string> lines;
    state::operation_state().member_list = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(engine::archive_operation('L', "D:\\ARC.VX2", { "X" }, { 1 }), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("A.TXT" + std::string(30, ' ') + "        9 "));
    EXPECT_TRUE(lines[1].ends_with(" -DES-   \tSUB\\B.TXT"));

    lines.clear();
    write_file("D:\\EMPTY.VX2", Bytes { 0 });
    EXPECT_EQ(engine::archive_operation('L', "D:\\EMPTY.VX2", {}, {}), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(engine::archive_operation('L', "D:\\NONE.VX2", {}, {}), 0);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim \xD6" "ffnen der Eingabe Datei !" });
}

}
