/*
 * Archives two small files, extracts them again and checks the result, the messages and what lies
 * on disk afterwards. make_archive has to run while session_password still holds the right
 * password; the tests for a wrong one change it only then, and those that loop over both ciphers
 * put it back for the next round. Two further tests cover the check switched off and the right
 * password.
 */
#include "tests/engine/archive/archive_fixture.h"

#include "tests/engine/archive/cipher_file_fixture.h"

namespace {

// The literal is split after \xE4 because a hex escape takes in every hex digit that follows, and
// the d of "digte" is one.
const std::string wrong_password_message =
    "Falsches Passwort oder besch\xE4" "digte Daten: Die Datei BRIEF.TXT wird nicht geschrieben !";

// A wrong password on extraction: caught by the pad bytes once the CRC has
// passed, it ends the extraction as a CRC error does and writes nothing
// under the output name.
class WrongPassword : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        // Fixed pad bytes, so that what a wrong password gives is the same in every run.
        platform::set_clock(&clock);
        std::filesystem::create_directories(host("C:\\OUT"));
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the platform must let go of it before the
        // object is destroyed.
        platform::set_clock(nullptr);
        ArchiveFixture::TearDown();
    }

    void make_archive(bool des, const Bytes& content)
    {
        write_file("C:\\BRIEF.TXT", content);
        write_file("C:\\ZWEI.TXT", "zweiter Inhalt");
        state::operation_state().use_des = des;
        ASSERT_EQ(add("D:\\ARC.VX2", { "BRIEF.TXT", "ZWEI.TXT" }), 0);
        std::filesystem::remove(host("C:\\BRIEF.TXT"));
        std::filesystem::remove(host("C:\\ZWEI.TXT"));
        // From here on ui holds only what the extraction reports, which the tests compare as a
        // whole list.
        ui.clear();
    }

    SteppingClock clock;
};

TEST_F(WrongPassword, ItIsReportedOnceAndTheOldOutputStays)
{
    for (bool des : { true, false }) {
        // 100 bytes leave pad bytes with both ciphers: 4 in the last DES block of 8, 28 in the
        // last Z-Uvore block of 128. Without any there would be nothing to check.
        make_archive(des, some_bytes(100, 7));
        write_file("C:\\OUT\\BRIEF.TXT", "die gute alte Fassung");
        // The blank is the only difference, so a password trimmed on the way would count as the
        // right one and the extraction would succeed.
        state::operation_state().session_password.assign("Geheim1 ");   // a trailing blank
        state::operation_state().ask_overwrite = false;   // overwrite all

        EXPECT_EQ(extract("D:\\ARC.VX2", { "BRIEF.TXT", "ZWEI.TXT" }), 1) << des;
        EXPECT_TRUE(state::operation_state().abort_flag);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { wrong_password_message }) << des;
        EXPECT_EQ(read_file("C:\\OUT\\BRIEF.TXT"), Bytes(std::string_view("die gute alte Fassung").begin(),
                                                          std::string_view("die gute alte Fassung").end()));
        EXPECT_FALSE(exists("C:\\OUT\\ZWEI.TXT")) << "the extraction ends there";
        EXPECT_TRUE(temporary_files().empty());
        std::filesystem::remove(host("C:\\OUT\\BRIEF.TXT"));
        // Left wrong, this password would serve for both adding and extracting in the second
        // round, and nothing would be caught.
        state::operation_state().session_password.assign("Geheim1");
    }
}

TEST_F(WrongPassword, NothingIsWrittenUnderANewOutputName)
{
    for (bool des : { true, false }) {
        // 1001 bytes leave 7 pad bytes up to 1008 for DES and 23 up to 1024 for Z-Uvore.
        make_archive(des, some_bytes(1001, 8));
        state::operation_state().session_password.assign("geheim1");
        EXPECT_EQ(extract("D:\\ARC.VX2", { "BRIEF.TXT" }), 1);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { wrong_password_message });
        EXPECT_TRUE(files_below(host("C:\\OUT")).empty()) << des;
        state::operation_state().session_password.assign("Geheim1");
    }
}

TEST_F(WrongPassword, WithTheCheckOffTheMemberIsWrittenUnderItsName)
{
    make_archive(false, some_bytes(100, 9));
    state::operation_state().session_password.assign("anders");
    state::operation_state().password_check = false;
    EXPECT_EQ(extract("D:\\ARC.VX2", { "BRIEF.TXT" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    Bytes out = read_file("C:\\OUT\\BRIEF.TXT");
    // The length field in front of the Z-Uvore blocks is not encrypted, so the size is right
    // although the content is not.
    EXPECT_EQ(out.size(), 100u);
    EXPECT_NE(out, some_bytes(100, 9));
}

TEST_F(WrongPassword, TheRightPasswordExtractsEveryLength)
{
    for (bool des : { true, false }) {
        // 8, 128 and 1000 fill whole DES blocks and 128 a whole Z-Uvore block; these have no pad
        // bytes to check and must still extract without a message.
        for (std::size_t length : { 1, 2, 7, 8, 9, 15, 127, 128, 129, 255, 1000 }) {
            make_archive(des, some_bytes(length, static_cast<std::uint32_t>(length)));
            EXPECT_EQ(extract("D:\\ARC.VX2", { "BRIEF.TXT" }), 0) << des << " " << length;
            EXPECT_TRUE(ui.messages().empty()) << des << " " << length;
            EXPECT_EQ(read_file("C:\\OUT\\BRIEF.TXT"), some_bytes(length, static_cast<std::uint32_t>(length)));
            std::filesystem::remove(host("C:\\OUT\\BRIEF.TXT"));
        }
    }
}

}
