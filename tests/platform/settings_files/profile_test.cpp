/*
 * Checks reading and writing of INI-style settings files, down to the exact bytes, names and modes
 * left on disk. Each test gets a temporary directory of its own, and VORLEX_WINDIR points there,
 * so plain file names given to the profile functions resolve inside it. Tests lay down a file,
 * call the profile functions and look at the directory afterwards. The environment and the step at
 * which atomic writes are told to fail are shared by the whole process, so they must not leak from
 * one test into the next.
 */
#include "platform/files/atomic_host_write.h"
#include "platform/settings_files/profile.h"

#include "tests/support/saved_variable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace platform;
namespace fs = std::filesystem;

using test_support::SavedVariable;

class Profile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string, and the
        // path may be taken from it just after the call.
        std::string pattern = (fs::temp_directory_path() / "vorlex-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
        setenv("VORLEX_WINDIR", m_directory.c_str(), 1);
    }
    void TearDown() override
    {
        // The failure step outlives a test, so it is reset here even when a fatal assertion left
        // the test early.
        fail_atomic_writes_at(AtomicWriteStep::None);
        fs::remove_all(m_directory);
    }

    // Replaces the whole file. Binary mode keeps line ends as given, and the temporary stream
    // closes at the end of the statement, so the content is on hand for the next call.
    void put(const std::string& name, const std::string& content)
    {
        std::ofstream(m_directory / name, std::ios::binary) << content;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file; names() tells
    // the two apart.
    std::string contents(const std::string& name)
    {
        std::ifstream in(m_directory / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Sorted, because a directory is listed in no particular order.
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(m_directory))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }
    // Keeps the permission bits and drops the file type. The zeroed struct makes a failed stat
    // yield mode 0, which matches none of the modes expected here. Links are followed.
    mode_t mode_of(const fs::path& path)
    {
        struct stat status {};
        stat(path.c_str(), &status);
        return status.st_mode & 07777;
    }

    // Constructed with the fixture, before SetUp overwrites the variable, so the value from
    // outside is still there to be seen.
    SavedVariable m_saved_windir {"VORLEX_WINDIR"};
    fs::path m_directory;
};

// Holds the awkward forms on purpose: blanks around key and value, a key repeated in other case,
// an empty value, a tab and plus sign before a number, a commented key and a second section of the
// same name.
const char* const settings = "; written by hand\n"
                             "[VORLEX20]\n"
                             "  PW = 2 \n"
                             "PO=12abc\n"
                             "MD=x\n"
                             "RD=-3\n"
                             "pw=9\n"
                             "EXT=\n"
                             "NPW=\t+4\n"
                             "; UN=1\n"
                             "[vorlex20]\n"
                             "UN=1\n"
                             "[Extensions]\n"
                             "vx2=H:\\vorlex\\VORLEX20.EXE ^.vx2\n";

TEST_F(Profile, ReadsValuesAsTheProfileServicesDo)
{
    put("VORLEX20.INI", settings);
    struct Case {
        const char* section;
        const char* key;
        const char* text;  // with default "none"
        int number;        // with default 7
    };
    const Case cases[] = {
        {"VORLEX20", "PW", "2", 2},           // blanks around key and value
        {"vorlex20", "pw", "2", 2},           // case of section and key; the first key wins
        {"VORLEX20", "PO", "12abc", 12},
        {"VORLEX20", "MD", "x", 7},
        {"VORLEX20", "RD", "-3", -3},
        {"VORLEX20", "NPW", "+4", 4},
        {"VORLEX20", "EXT", "", 7},           // present but empty
        {"VORLEX20", "UN", "none", 7},        // only in a later duplicate section, or commented out
        {"VORLEX20", "CD", "none", 7},
        {"Missing", "PW", "none", 7},
        {"EXTENSIONS", "VX2", "H:\\vorlex\\VORLEX20.EXE ^.vx2", 7},
    };
    // Each entry is read both as text and as a number. The number comes from the leading sign and
    // digits, so "12abc" gives 12, while "x" and an empty value fall back to the default 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(get_private_profile_string(c.section, c.key, "none", "VORLEX20.INI"), c.text);
        EXPECT_EQ(get_private_profile_int(c.section, c.key, 7, "VORLEX20.INI"), c.number);
    }
    EXPECT_EQ(get_private_profile_string("VORLEX20", "PW", "none", "OTHER.INI"), "none");
    EXPECT_EQ(get_private_profile_int("VORLEX20", "PW", 7, "OTHER.INI"), 7);
    // Keys come in file order, spelled as at their first occurrence. The repeated "pw", the
    // commented UN and the UN of the duplicate section are left out.
    EXPECT_EQ(get_private_profile_keys("vorlex20", "VORLEX20.INI"),
              (std::vector<std::string> {"PW", "PO", "MD", "RD", "EXT", "NPW"}));
    EXPECT_TRUE(get_private_profile_keys("Missing", "VORLEX20.INI").empty());
}

// Compares whole files, so a lost comment, a changed line end or a moved blank line shows up as
// well as a wrong value.
TEST_F(Profile, WritesChangeOnlyWhatTheyMust)
{
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // The blank line and the comment before [B] matter: a key added to A must go right after Y=2,
    // so that "about B" stays with its section. CRLF line ends must also be used for added lines.
    const std::string crlf = "; head\r\n[A]\r\nx = 1\r\n; mid\r\nY=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\n";
    const Case cases[] = {
        {"changed key keeps every other byte", crlf, "a", "X", "5",
         "; head\r\n[A]\r\nx = 5\r\n; mid\r\nY=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\n"},
        {"new key at the end of its section", crlf, "A", "new", "v",
         "; head\r\n[A]\r\nx = 1\r\n; mid\r\nY=2\r\nnew=v\r\n\r\n; about B\r\n[B]\r\nz=3\r\n"},
        {"new key in the last section", crlf, "b", "w", "",
         "; head\r\n[A]\r\nx = 1\r\n; mid\r\nY=2\r\n\r\n; about B\r\n[B]\r\nz=3\r\nw=\r\n"},
        {"new section at the end", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"first of duplicate sections", "[A]\nk=1\n[a]\nk=2\n", "A", "K", "3", "[A]\nk=3\n[a]\nk=2\n"},
        {"first of duplicate keys", "[A]\nk=1\nK=2\n", "A", "k", "3", "[A]\nk=3\nK=2\n"},
        {"empty file", "", "S", " k ", "v w", "[S]\nk=v w\n"},
        {"ANSI stored as UTF-8", "[A]\n", "A", "name", "K\xE4se \x80", "[A]\nname=K\xC3\xA4se \xE2\x82\xAC\n"},
        {"a code page 1252 file stays so", "[A]\nname=M\xFCller\n", "A", "city", "K\xF6ln",
         "[A]\nname=M\xFCller\ncity=K\xF6ln\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("T.INI", c.before);
        EXPECT_TRUE(write_private_profile_string(c.section, c.key, c.value, "T.INI"));
        EXPECT_EQ(contents("T.INI"), c.after);
        // Reading back must give the bytes passed in, even where the file stores them as UTF-8:
        // 0xE4 goes to disk as C3 A4 and returns as 0xE4.
        EXPECT_EQ(get_private_profile_string(c.section, c.key, "none", "T.INI"), c.value);
    }
    put("T.INI", "[A]\nname=M\xFCller\n");
    EXPECT_EQ(get_private_profile_string("A", "name", "", "T.INI"), "M\xFCller");
    // The same name stored as UTF-8 reads as the same ANSI bytes; the CJK character has no ANSI
    // form and becomes a question mark.
    put("T.INI", "[A]\nname=M\xC3\xBCller \xE6\x97\xA5\n");
    EXPECT_EQ(get_private_profile_string("A", "name", "", "T.INI"), "M\xFCller ?");
}

// Each of these would read back as something else: a line break starts a new line, "k=j" would
// split at its first equals sign, and a leading semicolon or bracket turns the entry into a
// comment or a header. Blank names are refused too.
TEST_F(Profile, RefusesWhatCannotBeOneLine)
{
    const std::string before = "[A]\nk=1\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"A", "k", "1\n[B]"}, {"A", "k=j", "1"}, {"A", "k\r", "1"}, {"A]", "k", "1"},
        {"A", "", "1"},       {" ", "k", "1"},   {"A", ";k", "1"},  {"A", "[k", "1"},
    };
    put("T.INI", before);
    for (const Case& c : cases) {
        EXPECT_FALSE(write_private_profile_string(c.section, c.key, c.value, "T.INI")) << c.key << c.value;
        EXPECT_EQ(contents("T.INI"), before);
    }
    // A name carrying a drive and directories is refused, and the listing shows that nothing was
    // created for it.
    EXPECT_FALSE(write_private_profile_string("A", "k", "1", "C:\\X\\T.INI"));
    EXPECT_EQ(names(), std::vector<std::string> {"T.INI"});
}

// The existing file is found although its name differs in case, and it is rewritten under its own
// spelling; a second file beside it would show in names().
TEST_F(Profile, FilesLiveInTheWindowsDirectoryFoundIgnoringCase)
{
    put("Vorlex20.ini", "[VORLEX20]\nPW=0\n");
    EXPECT_EQ(get_private_profile_int("VORLEX20", "PW", 1, "VORLEX20.INI"), 0);
    EXPECT_TRUE(write_private_profile_string("VORLEX20", "PO", "0", "VORLEX20.INI"));
    EXPECT_EQ(names(), std::vector<std::string> {"Vorlex20.ini"});
    EXPECT_EQ(contents("Vorlex20.ini"), "[VORLEX20]\nPW=0\nPO=0\n");

    // The functions without a file name work on win.ini in the same directory, created by this
    // first write.
    EXPECT_TRUE(write_profile_string("Extensions", "vx2", "H:\\V\\VORLEX20.EXE ^.vx2"));
    EXPECT_EQ(contents("win.ini"), "[Extensions]\nvx2=H:\\V\\VORLEX20.EXE ^.vx2\n");
    EXPECT_EQ(get_profile_string("EXTENSIONS", "VX2", ""), "H:\\V\\VORLEX20.EXE ^.vx2");
    EXPECT_EQ(get_profile_int("Extensions", "missing", 3), 3);

    // Created owner-only on the first write, with the directories above it.
    fs::path nested = m_directory / "config" / "vorlex";
    // Neither "config" nor "vorlex" exists yet, so the write has to make both levels.
    setenv("VORLEX_WINDIR", nested.c_str(), 1);
    EXPECT_EQ(windows_directory(), nested.string());
    EXPECT_TRUE(write_private_profile_string("S", "k", "v", "progman.ini"));
    EXPECT_EQ(mode_of(nested), 0700u);
    EXPECT_EQ(mode_of(nested / "progman.ini"), 0600u);
}

// The order of precedence is VORLEX_WINDIR as it stands, then XDG_CONFIG_HOME with "/vorlex"
// added, then HOME with "/.config/vorlex". A relative XDG_CONFIG_HOME is passed over, as the last
// check shows.
TEST_F(Profile, WindowsDirectoryFromTheEnvironment)
{
    SavedVariable saved_config("XDG_CONFIG_HOME");
    SavedVariable saved_home("HOME");
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(windows_directory(), m_directory.string());
    unsetenv("VORLEX_WINDIR");
    EXPECT_EQ(windows_directory(), "/home/someone/.config/vorlex");
    setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
    EXPECT_EQ(windows_directory(), "/elsewhere/config/vorlex");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(windows_directory(), "/home/someone/.config/vorlex");
}

TEST_F(Profile, ExistingFileKeepsItsMode)
{
    put("VORLEX20.INI", "[VORLEX20]\nPW=1\n");
    // 0640 differs from the 0600 a new file gets, so a rewrite that replaced the file without
    // carrying its mode over would be noticed.
    fs::permissions(m_directory / "VORLEX20.INI", fs::perms(0640));
    EXPECT_TRUE(write_private_profile_string("VORLEX20", "PW", "0", "VORLEX20.INI"));
    EXPECT_EQ(mode_of(m_directory / "VORLEX20.INI"), 0640u);
}

TEST_F(Profile, OwnerOnlyFileStaysSoAcrossRewrites)
{
    EXPECT_TRUE(make_private_profile_owner_only("VORLEX20.INI")) << "a file not made yet will be owner-only";
    put("VORLEX20.INI", "[VORLEX20]\nPW=1\n");
    // Set explicitly, since the mode put() leaves depends on the umask.
    fs::permissions(m_directory / "VORLEX20.INI", fs::perms(0664));
    EXPECT_TRUE(make_private_profile_owner_only("VORLEX20.INI"));
    EXPECT_EQ(mode_of(m_directory / "VORLEX20.INI"), 0600u);
    // Two writes in a row, because a rewrite could bring wider permissions back after the mode was
    // narrowed.
    EXPECT_TRUE(write_private_profile_string("VORLEX20", "DUP", "0123456789abcdef", "VORLEX20.INI"));
    EXPECT_TRUE(write_private_profile_string("VORLEX20", "L", "10", "VORLEX20.INI"));
    EXPECT_EQ(mode_of(m_directory / "VORLEX20.INI"), 0600u);

    fs::create_symlink(m_directory / "VORLEX20.INI", m_directory / "LINK.INI");
    EXPECT_FALSE(make_private_profile_owner_only("LINK.INI")) << "a link is not followed";
}

// Makes the write fail at each step in turn. Whatever the step, the caller must hear of it, the
// old bytes must remain and no temporary file may stay in the directory.
TEST_F(Profile, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const std::string before = "[VORLEX20]\nPW=1\nDUP=0123456789abcdef\n";
    for (AtomicWriteStep step :
         {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Flush, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        put("VORLEX20.INI", before);
        fail_atomic_writes_at(step);
        EXPECT_FALSE(write_private_profile_string("VORLEX20", "PW", "0", "VORLEX20.INI"));
        fail_atomic_writes_at(AtomicWriteStep::None);
        EXPECT_EQ(contents("VORLEX20.INI"), before);
        EXPECT_EQ(names(), std::vector<std::string> {"VORLEX20.INI"});
    }
    // The same write succeeds once no failure is set, so the refusals above came from the chosen
    // step and left nothing that blocks later writes.
    EXPECT_TRUE(write_private_profile_string("VORLEX20", "PW", "0", "VORLEX20.INI"));
    EXPECT_EQ(contents("VORLEX20.INI"), "[VORLEX20]\nPW=0\nDUP=0123456789abcdef\n");
    EXPECT_EQ(names(), std::vector<std::string> {"VORLEX20.INI"});
}

// A directory under the file's name stands for content that cannot be read. Writing must fail
// instead of taking it for an empty file, while reading falls back to the default.
TEST_F(Profile, UnreadableFileIsNeverReplaced)
{
    fs::create_directory(m_directory / "VORLEX20.INI");
    EXPECT_FALSE(write_private_profile_string("VORLEX20", "PW", "0", "VORLEX20.INI"));
    EXPECT_TRUE(fs::is_directory(m_directory / "VORLEX20.INI"));
    EXPECT_EQ(get_private_profile_string("VORLEX20", "PW", "d", "VORLEX20.INI"), "d");
}

}
