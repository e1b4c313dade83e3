/*
 * Table-driven checks of how script paths are joined, split and resolved. The first test calls
 * plain string functions that need no state. The fixture's tests first give the installer a
 * compiled script and a pair of install directories, because disk_directory and resolve_spec look
 * up disk letters in that shared state. The fixture takes both away again, so each test starts
 * from the same setup.
 */
#include "installer/install_directories.h"
#include "installer/script_loading.h"
#include "installer/script_paths.h"

#include "tests/installer/script_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace installer;

namespace {

TEST(ScriptPaths, JoinNameAndCut)
{
    // A leading "./" or drive letter of the relative part is dropped, then one backslash is put
    // between, unless the directory ends in a colon or slash: "A:" and "X" give "A:X". ".." is
    // kept as text. In the last row only "D:" goes, so its own backslash follows the added one.
    const struct {
        const char* directory;
        const char* relative;
        const char* joined;
    } joins[] = {
        { "A:\\", "./DISK2", "A:\\DISK2" },
        { "C:\\VORLEX", "C:SUB", "C:\\VORLEX\\SUB" },
        { "C:\\VORLEX", ".", "C:\\VORLEX" },
        { "C:\\VORLEX", "", "C:\\VORLEX" },
        { "C:\\VORLEX", "./", "C:\\VORLEX" },
        { "C:\\VORLEX", "./.\\X", "C:\\VORLEX\\X" },
        { "C:\\VORLEX", "..\\X", "C:\\VORLEX\\..\\X" },
        { "A:", "X", "A:X" },
        { "A:/", "X", "A:/X" },
        { "", "system", "system" },                 // onto nothing: stays relative
        { "C:\\T", "D:\\DIST\\vorlex20.inf", "C:\\T\\\\DIST\\vorlex20.inf" },
    };
    for (const auto& c : joins) {
        std::string directory = c.directory;
        join_path(directory, c.relative);
        EXPECT_EQ(directory, c.joined) << c.directory << " + " << c.relative;
    }

    // The separator before the name is cut off with it, except where it stands for the root:
    // "A:\DIR\FILE" leaves "A:\DIR", but "A:\FILE" leaves "A:\".
    const struct {
        const char* path;
        const char* name;
        const char* directory;
    } parts[] = {
        { "A:\\DIR\\FILE", "FILE", "A:\\DIR" },
        { "A:\\FILE", "FILE", "A:\\" },
        { "FILE", "FILE", "" },
        { "\\FILE", "FILE", "\\" },
        { "A:FILE", "FILE", "A:" },
        { "A:\\DIR\\SUB\\", "", "A:\\DIR\\SUB" },
        { "dir/file", "file", "dir" },
        { "VORLEX\\VORLEX20.EXE", "VORLEX20.EXE", "VORLEX" },
    };
    for (const auto& c : parts) {
        EXPECT_EQ(name_part(c.path), c.name) << c.path;
        // cut_to_directory changes its argument in place, so each row works on a copy.
        std::string path = c.path;
        cut_to_directory(path);
        EXPECT_EQ(path, c.directory) << c.path;
    }
}

class DiskDirectories : public testing::Test {
protected:
    DiskDirectories()
    {
        // The text before the comma is the disk's directory; the rows cover a dot, relative,
        // absolute and empty one, and a letter as disk name.
        keep_script(compiled("[Disketten]\n"
                             "1=.,Diskette1\n"
                             "2=.\\DISK2,Diskette2\n"
                             "3=D:\\ABS,Drei\n"
                             "4=,Vier\n"
                             "B=./LETTER,Buchstabe\n"));
        // Target first, then source: disk 0 resolves to the former, disk 1 to the latter.
        install_directories() = { "C:\\VORLEX", "A:\\" };
    }
    ~DiskDirectories() override
    {
        unload_scripts();
        install_directories() = {};
    }
};

TEST_F(DiskDirectories, ResolveAgainstTheTargetTheSourceOrTheirOwnDirectory)
{
    // Disk 0 has no line in the script and still resolves. An empty directory, as for disk 4,
    // means the source itself, and 'b' finds the line of 'B'.
    const struct {
        char disk;
        bool known;
        const char* directory;
    } disks[] = {
        { '0', true, "C:\\VORLEX" },
        { '1', true, "A:\\" },
        { '2', true, "A:\\DISK2" },
        { '3', true, "D:\\ABS" },
        { '4', true, "A:\\" },
        { 'B', true, "A:\\LETTER" },
        { 'b', true, "A:\\LETTER" },
        { '9', false, "" },
    };
    for (const auto& c : disks) {
        // Filled beforehand so that the row for disk 9 proves that a failed lookup empties the
        // string.
        std::string directory = "stale";
        EXPECT_EQ(disk_directory(c.disk, directory), c.known) << c.disk;
        EXPECT_EQ(directory, c.directory) << c.disk;
    }

    // A prefix that names no known disk leaves the whole text unchanged, as with "9:X".
    const struct {
        const char* spec;
        const char* path;
    } specs[] = {
        { "1:VORLEX20.EXE", "A:\\VORLEX20.EXE" },
        { "2:VORLEX2G.HLP", "A:\\DISK2\\VORLEX2G.HLP" },
        { "2:*.*", "A:\\DISK2\\*.*" },
        { "0:", "C:\\VORLEX" },
        { "0:SUB", "C:\\VORLEX\\SUB" },
        { "C:\\WINDOWS", "C:\\WINDOWS" },      // C is no disk
        { "VORLEX20.EXE", "VORLEX20.EXE" },
        { "9:X", "9:X" },
    };
    for (const auto& c : specs)
        EXPECT_EQ(resolve_spec(c.spec), c.path) << c.spec;
}

TEST_F(DiskDirectories, ASourceThatAlreadyNamesTheDiskIsUsedAsItIs)
{
    // The source ends in the disk's own directory name, differing only in case, so DISK2 is not
    // appended a second time.
    install_directories().source_directory = "A:\\disk2";
    std::string directory;
    ASSERT_TRUE(disk_directory('2', directory));
    EXPECT_EQ(directory, "A:\\disk2");
    EXPECT_EQ(resolve_spec("2:X.HLP"), "A:\\disk2\\X.HLP");

    // The new source counts from the next call on, without the script being loaded again.
    install_directories().source_directory = "E:\\NEU";
    ASSERT_TRUE(disk_directory('2', directory));
    EXPECT_EQ(directory, "E:\\NEU\\DISK2");
}

}
