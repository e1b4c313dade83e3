/*
 * Checks loading, saving and partly reloading the settings in VORLEX20.INI, and the archive
 * association written while loading. An environment variable leads the profile functions to a
 * temporary directory, so each test begins without any file. The settings object is shared by the
 * whole process; the fixture resets it before and after each test. Tests either write a file and
 * load it, or change the object, save it and read the keys back.
 */
#include "state/settings.h"

#include "platform/text_and_time/charset.h"
#include "platform/settings_files/profile.h"
#include "platform/files/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorlex-settings-XXXXXX";
        directory = mkdtemp(pattern);
        // Has to be set before the first load or save, so that those work in the temporary
        // directory.
        setenv("VORLEX_WINDIR", directory.c_str(), 1);
        state::settings() = state::Settings {};
    }
    void TearDown() override
    {
        fs::remove_all(directory);
        unsetenv("VORLEX_WINDIR");
        state::settings() = state::Settings {};
    }
    // Opening the stream truncates the file, so each call replaces the whole content; the
    // temporary stream is closed at the end of the statement, before anything reads the file.
    void write_settings(const std::string& text) { std::ofstream(directory / "VORLEX20.INI") << text; }
    std::string read_settings() const
    {
        std::ifstream in(directory / "VORLEX20.INI");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path directory;
};

TEST_F(SettingsFile, MissingFileGivesEveryDefault)
{
    // Values other than the defaults, so the test shows that loading overwrites them and does not
    // merely leave them alone.
    state::settings().PW = 7;
    state::settings().EXT = "abc";
    state::load_settings();
    const auto& s = state::settings();
    EXPECT_EQ(s.PW, 1);
    EXPECT_EQ(s.PO, 1);
    EXPECT_EQ(s.MD, 1);
    EXPECT_EQ(s.RD, 1);
    EXPECT_EQ(s.CD, 1);
    EXPECT_EQ(s.DO, 0);
    EXPECT_EQ(s.UN, 0);
    EXPECT_EQ(s.NPW, 0);
    EXPECT_EQ(s.NPC, 0);
    EXPECT_EQ(s.EX, 1);
    EXPECT_EQ(s.MT, 1);
    EXPECT_EQ(s.EXT, "vx2");
}

TEST_F(SettingsFile, ValuesAreReadAsTheFileHoldsThem)
{
    write_settings("[VORLEX20]\nCD=0\nDO=2\nMT=0\nEXT=abcdef\n");
    state::load_settings();
    EXPECT_EQ(state::settings().CD, 0);
    EXPECT_NE(state::settings().DO, 0);   // "2" counts as on
    EXPECT_EQ(state::settings().MT, 0);
    // PW is not in the file, so it takes its default while the keys beside it are read.
    EXPECT_EQ(state::settings().PW, 1);
    EXPECT_EQ(state::settings().EXT, "abc");   // at most three characters
}

TEST_F(SettingsFile, SaveWritesFlagsAsOneOrZeroAndRefusesABadExtension)
{
    write_settings("[VORLEX20]\nEXT=old\n");
    state::settings().DO = 2;
    state::settings().RD = 0;
    state::settings().EXT = "a.b";
    // The dot makes the extension invalid. The result reports that, yet the flags are still
    // written, 2 as 1, and the file keeps its old extension.
    EXPECT_FALSE(state::save_settings());
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "DO", "", "VORLEX20.INI"), "1");
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "RD", "", "VORLEX20.INI"), "0");
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "EXT", "", "VORLEX20.INI"), "old");

    state::settings().EXT = "Zx9";
    EXPECT_TRUE(state::save_settings());
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "EXT", "", "VORLEX20.INI"), "Zx9");
}

TEST_F(SettingsFile, ReloadingTheExtensionTouchesNothingElse)
{
    write_settings("[VORLEX20]\nEXT=arc\nDO=0\n");
    state::settings().EXT = "a.b";
    state::settings().DO = 1;
    state::reload_extension();
    EXPECT_EQ(state::settings().EXT, "arc");
    // The file says DO=0, so the 1 kept in memory proves that only the extension was read.
    EXPECT_EQ(state::settings().DO, 1);

    write_settings("[VORLEX20]\n");
    state::reload_extension();
    EXPECT_EQ(state::settings().EXT, "vx2");
}

TEST_F(SettingsFile, ArchiveAssociationIsWrittenOnceAndNeverChanged)
{
    state::load_settings();
    // The module path is in the OEM set and is converted before it is compared with the profile's
    // ANSI text.
    const std::string expected = platform::oem_to_ansi(platform::module_path()) + " ^.vx2";
    EXPECT_EQ(platform::get_profile_string("Extensions", "vx2", ""), expected);

    platform::write_profile_string("Extensions", "vx2", "C:\\OTHER\\PROG.EXE ^.vx2");
    state::settings().EXT = "abc";
    // The file has no EXT, so loading puts vx2 back in place of abc. The entry for vx2 already
    // exists and is kept, and none is made for abc.
    state::load_settings();
    EXPECT_EQ(platform::get_profile_string("Extensions", "vx2", ""), "C:\\OTHER\\PROG.EXE ^.vx2");
    EXPECT_EQ(platform::get_profile_string("Extensions", "abc", ""), "");
}

TEST(ExtensionCheck, LettersAndDigitsOnly)
{
    for (const char* good : { "", "vx2", "ABC", "9", "zZ0" })
        EXPECT_TRUE(state::extension_is_valid(good)) << good;
    // The byte 0xE4 is a letter in the Windows set but is refused like the punctuation and blanks,
    // so only ASCII letters count.
    for (const char* bad : { ".vx", "a b", "v-2", "\xE4", "a\tb" })
        EXPECT_FALSE(state::extension_is_valid(bad)) << bad;
}

}
