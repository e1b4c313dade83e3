/*
 * Exercises renaming, replacing and removing files, and making and removing directories, through
 * drive-letter paths, then looks at the host directory beneath to see what really happened. Each
 * test lays out host files through the fixture, calls the operation, and checks both the returned
 * DosError and what is left on disk. A fault plan with cross_device_rename sends the same calls
 * down the copying route without needing a second file system. Expectations within a test build on
 * one another, so their order matters.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file_attributes.h"
#include "platform/files/file_faults.h"
#include "platform/files/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

using FileOperationsTest = FileLayerTest;

// lstat reads the time of a link itself, matching the AT_SYMLINK_NOFOLLOW used when setting it. If
// the call fails, the zeroed structure gives time 0.
timespec modification_of(const std::filesystem::path& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mtim;
}

void set_modification(const std::filesystem::path& path, std::int64_t seconds, long nanoseconds)
{
    // utimensat takes the access time first and the modification time second; both get the same
    // value here.
    const timespec times[2] = { { seconds, nanoseconds }, { seconds, nanoseconds } };
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Looks at the directory's own entries only, not below them. The prefix has to match the temporary
// name the copying move uses; with any other prefix these checks would pass without testing
// anything.
bool holds_partial_copy(const std::filesystem::path& directory)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with(".vorlex-copy"))
            return true;
    }
    return false;
}

TEST_F(FileOperationsTest, RenameWithinADriveRefusesAnExistingName)
{
    write("a.txt", "A");
    write("b.txt", "B");
    write("dir/c.txt", "C");
    std::filesystem::permissions(host("dir/c.txt"), std::filesystem::perms(0444));

    EXPECT_EQ(rename_file("D:\\a.txt", "D:\\b.txt"), DosError::AccessDenied);
    // The host may well allow b.txt and B.TXT side by side, so this refusal depends on a lookup
    // that ignores case.
    EXPECT_EQ(rename_file("D:\\a.txt", "D:\\B.TXT"), DosError::AccessDenied);
    EXPECT_EQ(read("a.txt"), "A");
    EXPECT_EQ(read("b.txt"), "B");

    EXPECT_EQ(rename_file("D:\\dir\\c.txt", "D:\\moved.txt"), DosError::None);   // read-only may be renamed
    EXPECT_EQ(read("moved.txt"), "C");
    EXPECT_FALSE(exists("dir/c.txt"));

    // The new name finds the source itself when case is ignored, so the rule against existing
    // names must make an exception for it.
    EXPECT_EQ(rename_file("D:\\a.txt", "D:\\A.TXT"), DosError::None);   // only the spelling changes
    EXPECT_EQ(read("A.TXT"), "A");
    EXPECT_FALSE(exists("a.txt"));

    EXPECT_EQ(rename_file("D:\\A.TXT", "D:\\x/y"), DosError::AccessDenied);
    EXPECT_EQ(rename_file("D:\\missing", "D:\\new"), DosError::FileNotFound);
    EXPECT_EQ(read("A.TXT"), "A");
}

TEST_F(FileOperationsTest, RenameBetweenDrivesIsRefusedAsOnDos)
{
    write("a.txt", "A");
    std::filesystem::create_directories(host("e"));
    // Both drives lie on one host file system, where a plain host rename would succeed. The
    // refusal must therefore come from comparing the drives.
    set_drive_table({ { 'D', m_base.string(), DriveType::Fixed }, { 'E', host("e").string(), DriveType::Fixed } });
    EXPECT_EQ(rename_file("D:\\a.txt", "E:\\a.txt"), DosError::NotSameDevice);
    EXPECT_EQ(read("a.txt"), "A");
}

TEST_F(FileOperationsTest, RenameAcrossFileSystemsCopiesContentDateAndMode)
{
    // 200003 bytes do not fit one 64 KiB piece, and the distinct ending shows that the last,
    // partial piece arrived too.
    write("from/data.bin", std::string(200000, 'z') + "end");
    std::filesystem::permissions(host("from/data.bin"), std::filesystem::perms(0440));
    set_modification(host("from/data.bin"), 1234567890, 123456789);
    std::filesystem::create_directories(host("to"));

    faults::install(plan([](faults::Plan& p) { p.cross_device_rename = true; }));
    ASSERT_EQ(rename_file("D:\\from\\data.bin", "D:\\to\\Renamed.bin"), DosError::None);
    EXPECT_FALSE(exists("from/data.bin"));
    EXPECT_EQ(read("to/Renamed.bin"), std::string(200000, 'z') + "end");
    EXPECT_EQ(permissions("to/Renamed.bin"), 0440u);
    auto stamp = modification_of(host("to/Renamed.bin"));
    EXPECT_EQ(stamp.tv_sec, 1234567890);
    // The nanoseconds show that the date is carried over in full and not cut to whole seconds.
    EXPECT_EQ(stamp.tv_nsec, 123456789);
    EXPECT_FALSE(holds_partial_copy(host("to")));
}

TEST_F(FileOperationsTest, AFailingCopyAcrossFileSystemsLosesNothing)
{
    struct Case {
        const char* what;
        faults::Plan plan;
    };
    // The first case has room for 70000 of 150000 bytes, so the copy fails on writing; the second
    // fails on reading.
    const Case cases[] = {
        { "disk full", plan([](faults::Plan& p) { p.disk_space = 70000; p.cross_device_rename = true; }) },
        { "unreadable source", plan([](faults::Plan& p) { p.unreadable_path_suffix = "data.bin"; p.cross_device_rename = true; }) },
    };
    for (const auto& c : cases) {
        write("from/data.bin", std::string(150000, 'q'));
        std::filesystem::create_directories(host("to"));
        faults::install(c.plan);
        // The two cases fail for different reasons, so only success is ruled out here.
        EXPECT_NE(rename_file("D:\\from\\data.bin", "D:\\to\\data.bin"), DosError::None) << c.what;
        faults::clear();
        EXPECT_EQ(read("from/data.bin"), std::string(150000, 'q')) << c.what;
        EXPECT_FALSE(exists("to/data.bin")) << c.what;
        // Counting every entry catches a leftover under whatever name, not just one with the known
        // prefix.
        EXPECT_EQ(entries_in("to"), 0u) << c.what;
    }
}

TEST_F(FileOperationsTest, ReplacePutsTheNewFileInPlaceOfAReadOnlyTarget)
{
    // The first round replaces by a plain rename, the second by copying; the results must not
    // differ.
    for (bool across : { false, true }) {
        write("work/new.tmp", "new content");
        write("Archive.vx2", "old content");
        std::filesystem::permissions(host("Archive.vx2"), std::filesystem::perms(0444));
        faults::install(plan([across](faults::Plan& p) { p.cross_device_rename = across; }));
        ASSERT_EQ(replace_file("D:\\work\\new.tmp", "D:\\ARCHIVE.VX2"), DosError::None) << across;
        // The target was named in capitals, yet it keeps the spelling it already had on the host.
        EXPECT_EQ(read("Archive.vx2"), "new content") << across;
        EXPECT_FALSE(exists("ARCHIVE.VX2"));
        EXPECT_FALSE(exists("work/new.tmp")) << across;
        EXPECT_FALSE(holds_partial_copy(m_base)) << across;
        // The new file took over mode 0444, and the next round's setup has to write to it again.
        std::filesystem::permissions(host("Archive.vx2"), std::filesystem::perms(0644));
    }

    write("work/new.tmp", "first");
    ASSERT_EQ(replace_file("D:\\work\\new.tmp", "D:\\fresh.vx2"), DosError::None);
    EXPECT_EQ(read("fresh.vx2"), "first");
}

// The engines make their new files owner-only; what lands in the user's folder must not stay so.
TEST_F(FileOperationsTest, ReplacedFilesTakeTheTargetsPermissionsOrTheUsersDefault)
{
    // With this mask a new file asked for as 0666 becomes 0644, so the expected default does not
    // depend on who runs the test.
    mode_t mask = ::umask(022);
    for (bool across : { false, true }) {
        faults::install(plan([across](faults::Plan& p) { p.cross_device_rename = across; }));
        write("work/new.tmp", "fresh");
        std::filesystem::permissions(host("work/new.tmp"), std::filesystem::perms(0400));
        ASSERT_EQ(replace_file("D:\\work\\new.tmp", "D:\\fresh.txt"), DosError::None) << across;
        struct stat status {};
        ASSERT_EQ(::stat(host("fresh.txt").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0644u) << across;

        write("work/new.tmp", "again");
        // 0640 differs from both the source's mode and the default 0644, so finding it afterwards
        // proves that it came from the target.
        std::filesystem::permissions(host("fresh.txt"), std::filesystem::perms(0640));
        ASSERT_EQ(replace_file("D:\\work\\new.tmp", "D:\\fresh.txt"), DosError::None) << across;
        ASSERT_EQ(::stat(host("fresh.txt").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u) << across;
        // Removed so that the second round starts without a target again.
        std::filesystem::remove(host("fresh.txt"));
    }
    ::umask(mask);
}

TEST_F(FileOperationsTest, AFailedReplaceKeepsTheOldTargetAndTheNewFile)
{
    write("work/new.tmp", std::string(100000, 'n'));
    write("archive.vx2", "old content");
    // Room for 50000 of 100000 bytes stops the copy midway, when the old target must still be
    // untouched.
    faults::install(plan([](faults::Plan& p) { p.disk_space = 50000; p.cross_device_rename = true; }));
    EXPECT_EQ(replace_file("D:\\work\\new.tmp", "D:\\archive.vx2"), DosError::DiskFull);
    faults::clear();
    EXPECT_EQ(read("archive.vx2"), "old content");
    EXPECT_EQ(read("work/new.tmp"), std::string(100000, 'n'));
    EXPECT_FALSE(holds_partial_copy(m_base));

    std::filesystem::create_directories(host("folder"));
    EXPECT_EQ(replace_file("D:\\work\\new.tmp", "D:\\folder"), DosError::AccessDenied);
    // Source and target are one file spelled in two ways. This counts as success and must not
    // delete the content.
    EXPECT_EQ(replace_file("D:\\work\\new.tmp", "D:\\WORK\\NEW.TMP"), DosError::None);
    EXPECT_EQ(read("work/new.tmp"), std::string(100000, 'n'));
    EXPECT_EQ(replace_file("D:\\missing.tmp", "D:\\archive.vx2"), DosError::FileNotFound);
}

// Two real file systems, when the machine has a tmpfs beside the temporary directory.
TEST_F(FileOperationsTest, RealMovesBetweenFileSystems)
{
    // mkdtemp overwrites the six X characters in place, so the name has to be a modifiable string.
    std::string pattern = "/dev/shm/vorlex-files-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no /dev/shm";
    std::filesystem::path other = pattern;
    struct stat here {}, there {};
    ::stat(m_base.c_str(), &here);
    ::stat(other.c_str(), &there);
    // On the same device the host could simply rename, and the copying route would not be tried.
    if (here.st_dev == there.st_dev) {
        std::filesystem::remove_all(other);
        GTEST_SKIP() << "one file system only";
    }
    // One drive over the whole host tree reaches both directories; two drives would end in
    // NotSameDevice.
    set_drive_table({ { 'C', "/", DriveType::Fixed } });
    write("moving.txt", "moving");
    write("replacing.txt", "replacing");
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the replacement.
    std::ofstream(other / "target.txt") << "old";
    auto dos = [](const std::filesystem::path& path) { return *dos_path_from_host(path.string()); };

    EXPECT_EQ(rename_file(dos(host("moving.txt")), dos(other / "moved.txt")), DosError::None);
    EXPECT_EQ(replace_file(dos(host("replacing.txt")), dos(other / "target.txt")), DosError::None);
    std::ifstream moved(other / "moved.txt"), target(other / "target.txt");
    std::string moved_text, target_text;
    moved >> moved_text;
    target >> target_text;
    EXPECT_EQ(moved_text, "moving");
    EXPECT_EQ(target_text, "replacing");
    EXPECT_FALSE(exists("moving.txt"));
    EXPECT_FALSE(exists("replacing.txt"));
    std::filesystem::remove_all(other);
}

TEST_F(FileOperationsTest, RemoveRefusesReadOnlyFilesAndDirectoriesAndDeletesLinksAsThemselves)
{
    write("locked.txt", "L");
    std::filesystem::permissions(host("locked.txt"), std::filesystem::perms(0444));
    write("target.txt", "T");
    ::symlink("target.txt", host("link").c_str());
    ::symlink("absent", host("dangling").c_str());
    std::filesystem::create_directories(host("folder"));

    // On a POSIX host, deleting needs write permission on the directory and not on the file, so
    // the operation itself has to check the file's mode.
    EXPECT_EQ(remove_file("D:\\locked.txt"), DosError::AccessDenied);
    EXPECT_EQ(remove_file("D:\\folder"), DosError::AccessDenied);
    // Only the link goes; target.txt is read at the end to show that it stayed.
    EXPECT_EQ(remove_file("D:\\link"), DosError::None);
    EXPECT_EQ(remove_file("D:\\dangling"), DosError::None);
    EXPECT_EQ(remove_file("D:\\nothing"), DosError::FileNotFound);
    EXPECT_TRUE(exists("locked.txt"));
    EXPECT_TRUE(exists("folder"));
    EXPECT_FALSE(exists("link"));
    EXPECT_FALSE(exists("dangling"));
    EXPECT_EQ(read("target.txt"), "T");
}

TEST_F(FileOperationsTest, DirectoriesAreMadeAndRemovedAsOnDos)
{
    EXPECT_EQ(make_directory("D:\\New"), DosError::None);
    EXPECT_EQ(make_directory("D:\\NEW"), DosError::AccessDenied);
    // A missing parent is PathNotFound and is not created along the way.
    EXPECT_EQ(make_directory("D:\\none\\deeper"), DosError::PathNotFound);
    write("New/file.txt", "f");
    EXPECT_EQ(remove_directory("D:\\new"), DosError::AccessDenied);
    std::filesystem::remove(host("New/file.txt"));

    ASSERT_EQ(change_current_directory("D:\\New"), DosError::None);
    EXPECT_EQ(remove_directory("D:\\New"), DosError::CurrentDirectory);
    // The directory can be removed only after the current directory has moved out of it.
    ASSERT_EQ(change_current_directory("D:\\"), DosError::None);
    EXPECT_EQ(remove_directory("D:\\New"), DosError::None);
    EXPECT_FALSE(exists("New"));

    write("plain.txt", "p");
    std::filesystem::create_directories(host("real"));
    ::symlink("real", host("link").c_str());
    EXPECT_EQ(remove_directory("D:\\plain.txt"), DosError::PathNotFound);
    // A link to a directory is not taken for a directory, and the one it points to remains.
    EXPECT_EQ(remove_directory("D:\\link"), DosError::PathNotFound);
    EXPECT_EQ(remove_directory("D:\\gone"), DosError::PathNotFound);
    EXPECT_EQ(remove_directory("D:\\"), DosError::AccessDenied);
    EXPECT_TRUE(exists("real"));
}

}
