/*
 * Checks how DOS paths are made full, how changes of directory and drive are kept, and how host
 * paths turn back into DOS paths. Each test starts with the fixture's temporary directory as D:,
 * and some set a new drive table that puts E: on a directory inside it. Host directories are
 * created first, because a change of directory succeeds only onto a real one. Drive numbers count
 * from 0 for A:, so 3 is D: and 4 is E:.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"

using namespace platform;

namespace {

using DosPathTest = FileLayerTest;

TEST_F(DosPathTest, FullPathFoldsAgainstTheNamedDrivesCurrentDirectory)
{
    std::filesystem::create_directories(host("A/B"));
    std::filesystem::create_directories(host("e"));
    set_drive_table({ { 'D', m_base.string(), DriveType::Fixed }, { 'E', host("e").string(), DriveType::Fixed } });
    ASSERT_EQ(change_current_directory("D:\\A\\B"), DosError::None);

    struct Case {
        std::string input;
        std::string expected;
    };
    // Relative input starts from the current directory of its drive: from D:\A\B, two ".." steps
    // reach the root, so "d:..\..\q" gives D:\q, while "e:f" starts at E:'s own root. Only the
    // backslash separates parts, so "a/b" stays one name. Doubled and trailing backslashes vanish,
    // except the one that marks the root.
    const Case cases[] = {
        { "x.txt", "D:\\A\\B\\x.txt" },
        { "", "D:\\A\\B" },
        { "..\\y", "D:\\A\\y" },
        { ".\\.\\w", "D:\\A\\B\\w" },
        { "\\z", "D:\\z" },
        { "d:..\\..\\q", "D:\\q" },
        { "e:f", "E:\\f" },
        { "E:\\g\\..\\h", "E:\\h" },
        { "a/b", "D:\\A\\B\\a/b" },
        { "D:\\x\\\\y\\", "D:\\x\\y" },
        { "D:\\", "D:\\" },
    };
    for (const auto& c : cases) {
        auto full = full_dos_path(c.input);
        ASSERT_TRUE(full.ok()) << c.input;
        EXPECT_EQ(*full, c.expected) << c.input;
    }
}

TEST_F(DosPathTest, FullPathRefusesWhatNamesNoPlaceOnTheDrive)
{
    struct Case {
        std::string input;
        DosError expected;
    };
    // D: is still at its root here, so ".." has nowhere to go. In the second case "a" takes up one
    // ".." and the next would climb above the root. The long name fails because the three
    // characters of "D:\" come on top of max_dos_path.
    const Case cases[] = {
        { "..", DosError::PathNotFound },
        { "D:\\a\\..\\..\\b", DosError::PathNotFound },
        { "Q:\\x", DosError::InvalidDrive },
        { "1:x", DosError::InvalidDrive },
        { "D:\\" + std::string(max_dos_path, 'x'), DosError::PathNotFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(full_dos_path(c.input).error(), c.expected) << c.input;
    // The limit is inclusive: 3 characters of prefix plus max_dos_path - 3 make exactly
    // max_dos_path.
    EXPECT_TRUE(full_dos_path("D:\\" + std::string(max_dos_path - 3, 'x')).ok());
}

TEST_F(DosPathTest, ChangeDirectoryKeepsTheHostSpellingAndTheCurrentDrive)
{
    std::filesystem::create_directories(host("Mixed/Inner"));
    std::filesystem::create_directories(host("e/sub"));
    set_drive_table({ { 'D', m_base.string(), DriveType::Fixed }, { 'E', host("e").string(), DriveType::Fixed } });

    EXPECT_EQ(change_current_directory("MIXED\\inner\\"), DosError::None);
    EXPECT_EQ(*current_directory(3), "D:\\Mixed\\Inner");
    // A path with a drive letter moves that drive's own directory and leaves the current drive at
    // D:, so "E:x" later resolves below E:\sub.
    EXPECT_EQ(change_current_directory("E:SUB"), DosError::None);
    EXPECT_EQ(*current_directory(4), "E:\\sub");
    EXPECT_EQ(current_drive(), 3);
    EXPECT_EQ(*full_dos_path("E:x"), "E:\\sub\\x");
}

TEST_F(DosPathTest, ChangeDirectoryRefusesFilesLinksAndMissingDirectories)
{
    write("file.txt", "x");
    std::filesystem::create_directories(host("real"));
    std::filesystem::create_directory_symlink(host("real"), host("link"));
    // The link is refused although its target is a real directory.
    for (const char* path : { "D:\\file.txt", "D:\\link", "D:\\missing", "D:\\missing\\deeper" })
        EXPECT_EQ(change_current_directory(path), DosError::PathNotFound) << path;
    // The failed changes must leave the directory and the drive as they were. Drive 16 is Q:,
    // which the table does not hold.
    EXPECT_EQ(*current_directory(3), "D:\\");
    EXPECT_EQ(change_current_directory("Q:\\"), DosError::InvalidDrive);
    EXPECT_EQ(set_current_drive(16), DosError::InvalidDrive);
    EXPECT_EQ(current_drive(), 3);
}

TEST_F(DosPathTest, HostPathsMapBackThroughTheClosestDrive)
{
    std::filesystem::create_directories(host("inner/deep"));
    write("x", "");
    // The three roots are nested, so a host path below "inner" lies on all of them, and the
    // deepest root must win.
    set_drive_table({ { 'C', "/", DriveType::Fixed }, { 'D', m_base.string(), DriveType::Fixed },
                      { 'E', host("inner").string(), DriveType::Fixed } });
    EXPECT_EQ(dos_path_from_host(host("inner/deep/f.txt").string()), "E:\\deep\\f.txt");
    EXPECT_EQ(dos_path_from_host(host("other").string()), "D:\\other");
    // The ".." is folded before a drive is chosen; otherwise the path would seem to lie on E:.
    EXPECT_EQ(dos_path_from_host(host("inner/../x").string()), "D:\\x");
    EXPECT_EQ(dos_path_from_host("/"), "C:\\");
    EXPECT_EQ(dos_path_from_host(host("\xE6\x97\xA5").string()), std::nullopt);
    // A backslash is legal in a host name but would read as a separator in DOS, so no path is
    // returned rather than a misleading one.
    EXPECT_EQ(dos_path_from_host(host("a\\b").string()), std::nullopt);
    EXPECT_EQ(dos_path_from_host("relative/path"), std::nullopt);
}

}
