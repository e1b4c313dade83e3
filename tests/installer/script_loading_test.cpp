/*
 * Tests how the installation script is found and loaded, on a scratch drive C: with known
 * directories. locate_script walks the search directories and yields a DOS path; load_script reads
 * that path, trying fallback directories if it is not there, and returns null when the file is
 * missing or breaks a size limit. The first script loaded becomes the default and stays it until
 * unload_scripts. Scripts carry the name of their own directory as a value, so a test can tell
 * which copy was taken.
 */
#include "installer/install_directories.h"
#include "installer/script_loading.h"
#include "installer/script_lookups.h"

#include "platform/files/drives.h"
#include "platform/files/file_search.h"
#include "tests/installer/script_text.h"
#include "tests/support/scratch_drive.h"

#include "tests/support/saved_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace installer;
namespace fs = std::filesystem;

namespace {

using test_support::SavedVariable;

// Drive C: with a current directory C:\CUR, the Windows directory C:\WINDOWS
// and PATH naming C:\P1 and C:\P2.
class ScriptSearch : public testing::Test {
protected:
    ScriptSearch()
    {
        for (const char* directory : { "CUR", "WINDOWS", "P1", "P2" })
            fs::create_directories(drive.root() / directory);
        setenv("VORLEX_WINDIR", (drive.root() / "WINDOWS").c_str(), 1);
        // The entries "relative" and the empty one between the two colons name no absolute
        // directory. The search leaves them out, so only P1 and P2 remain of PATH.
        setenv("PATH", ("relative:" + (drive.root() / "P1").string() + "::" + (drive.root() / "P2").string()).c_str(), 1);
        EXPECT_EQ(platform::change_current_directory("C:\\CUR"), platform::DosError::None);
    }
    // Loaded scripts and the install directories outlive the test object and would otherwise leak
    // into the next test. This body runs before the members restore the environment and the drive.
    ~ScriptSearch() override
    {
        unload_scripts();
        install_directories() = {};
    }

    // A script whose only entry tells where it was found.
    void place(const char* directory, const char* name = "vorlex20.inf")
    {
        ScratchDrive::write(host(directory) / name, std::string("[S]\nw=") + directory + "\n");
    }
    // Turns a DOS path without drive letter into the host path below the drive's root. The
    // argument is taken by value because its backslashes are replaced in place.
    fs::path host(std::string dos_directory)
    {
        std::replace(dos_directory.begin(), dos_directory.end(), '\\', '/');
        return drive.root() / dos_directory;
    }
    std::string loaded_from(const SetupScript* script)
    {
        std::string where;
        if (!script)
            return "(none)";
        lookup_value(script, "S", "w", where);
        return where;
    }

    // Members are built in this order and destroyed in reverse, so both variables are saved before
    // the constructor body changes them and restored after the drive has gone.
    SavedVariable saved_path { "PATH" };
    SavedVariable saved_windir { "VORLEX_WINDIR" };
    ScratchDrive drive;
};

TEST_F(ScriptSearch, LooksInTheCurrentTheWindowsAndThePathDirectoriesInThatOrder)
{
    EXPECT_EQ(platform::file_search_directories(),
              (std::vector<std::string> { "C:\\CUR", "C:\\WINDOWS", "C:\\P1", "C:\\P2" }));

    place("CUR");
    place("WINDOWS");
    place("P1");
    // The name in capitals still matches, and the result carries the spelling found on disk, not
    // the one searched for.
    place("P2", "VORLEX20.INF");
    const char* expected[] = { "C:\\CUR\\vorlex20.inf", "C:\\WINDOWS\\vorlex20.inf", "C:\\P1\\vorlex20.inf",
                               "C:\\P2\\VORLEX20.INF" };
    for (const char* path : expected) {
        auto found = locate_script();
        ASSERT_TRUE(found) << path;
        EXPECT_EQ(*found, path);
        // Removing the copy just found uncovers the one next in order. After the fourth round none
        // is left and the search reports FileNotFound.
        fs::remove(*platform::host_path(*found));
    }
    EXPECT_EQ(locate_script().error(), platform::DosError::FileNotFound);
}

TEST_F(ScriptSearch, FindsAPathDirectoryReachedThroughALinkByItsRealPath)
{
    fs::create_directories(drive.root() / "REAL");
    // PATH names only the link, yet the result names the directory behind it, so a caller must not
    // expect the spelling given in PATH.
    fs::create_directory_symlink(drive.root() / "REAL", drive.root() / "LINK");
    setenv("PATH", (drive.root() / "LINK").c_str(), 1);
    place("REAL");
    auto found = locate_script();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, "C:\\REAL\\vorlex20.inf");
}

TEST_F(ScriptSearch, LoadsTheFoundScriptAndKeepsTheFirstAsDefault)
{
    // Long enough to be read in several blocks, with a comment and a quoted value across block ends.
    std::string content = "[S]\nw=first\n";
    // Each round adds a comment of 63 bytes and a value line of 49 or 50, which with the 12 bytes
    // at the start makes 4522.
    for (int i = 0; i < 40; ++i)
        content += "; " + std::string(60, 'c') + "\nK" + std::to_string(i) + " = \"" + std::string(40, ' ') + "v\"\n";
    ScratchDrive::write(drive.root() / "CUR" / "vorlex20.inf", content);

    const SetupScript* script = load_script(*locate_script());
    ASSERT_TRUE(script);
    // Loading from disk must give the same compiled text as compiling the content in one piece, so
    // a block boundary may not split or lose anything.
    EXPECT_EQ(visible_bytes(script->script_text()), visible_bytes(compiled(content).script_text()));
    EXPECT_EQ(default_script(), script);

    place("P1");
    // The second script is returned to its caller and usable, but lookups that name no script keep
    // reading the first.
    const SetupScript* second = load_script("C:\\P1\\vorlex20.inf");
    EXPECT_EQ(loaded_from(second), "P1");
    EXPECT_EQ(default_script(), script);
}

TEST_F(ScriptSearch, FallsBackToTheTargetTheCurrentAndThePathDirectories)
{
    // Drive D: is not there, so load_script keeps the path behind the drive letter,
    // \DIST\vorlex20.inf, and appends it to other directories. The target's system directory is
    // tried before the target itself.
    install_directories().target_directory = "C:\\TGT";
    for (const char* directory : { "TGT\\system\\DIST", "TGT\\DIST", "CUR\\DIST", "P1\\DIST", "P2\\DIST" })
        place(directory);
    const char* expected[] = { "TGT\\system\\DIST", "TGT\\DIST", "CUR\\DIST", "P1\\DIST", "P2\\DIST" };
    for (const char* directory : expected) {
        EXPECT_EQ(loaded_from(load_script("D:\\DIST\\vorlex20.inf")), directory);
        fs::remove(host(directory) / "vorlex20.inf");
    }
    EXPECT_FALSE(load_script("D:\\DIST\\vorlex20.inf"));
}

TEST_F(ScriptSearch, RefusesAScriptTooLongOrWithAFieldTooLong)
{
    // The header line has 4 bytes, so this file has max_script_size + 1 and the next one exactly
    // max_script_size. The second is filled with semicolons because they form a comment, to which
    // the field limit does not apply.
    ScratchDrive::write(drive.root() / "CUR" / "big.inf", "[S]\n" + std::string(max_script_size - 3, 'x'));
    EXPECT_FALSE(load_script("C:\\CUR\\big.inf"));
    ScratchDrive::write(drive.root() / "CUR" / "fits.inf", "[S]\n" + std::string(max_script_size - 4, ';'));
    EXPECT_TRUE(load_script("C:\\CUR\\fits.inf"));

    // "C:\" and 125 letters make 128 characters, one more than a field may have.
    ScratchDrive::write(drive.root() / "CUR" / "field.inf", "[Daten]\nDir=C:\\" + std::string(125, 'D') + "\n");
    EXPECT_FALSE(load_script("C:\\CUR\\field.inf"));

    // The name exists but is a directory, so finding it is not enough: it must also be readable as
    // a file.
    fs::create_directories(drive.root() / "CUR" / "dir.inf");
    EXPECT_FALSE(load_script("C:\\CUR\\dir.inf"));
}

TEST(ScriptSearchDirectories, IncludeTheInstallersOwnDirectoryAfterTheWindowsDirectory)
{
    SavedVariable saved_path { "PATH" };
    SavedVariable saved_windir { "VORLEX_WINDIR" };
    fs::path windows = fs::temp_directory_path();
    setenv("VORLEX_WINDIR", windows.c_str(), 1);
    setenv("PATH", "/", 1);
    // Mapping C: to the host's root gives every host path a DOS form, including that of the test
    // program, which lies outside a scratch drive.
    platform::set_drive_table({ { 'C', "/", platform::DriveType::Fixed } });

    // The program's path is resolved to its real location, matching the search, which names
    // directories by their real paths.
    auto own = platform::dos_path_from_host(fs::canonical("/proc/self/exe").parent_path().string());
    ASSERT_TRUE(own);
    auto directories = platform::file_search_directories();
    ASSERT_EQ(directories.size(), 4u);
    EXPECT_EQ(directories[0], "C:\\");
    EXPECT_EQ(directories[1], *platform::dos_path_from_host(fs::canonical(windows).string()));
    EXPECT_EQ(directories[2], *own);
    // The root appears twice, as current directory and from PATH: the search does not merge
    // duplicates.
    EXPECT_EQ(directories[3], "C:\\");
}

}
