/*
 * Checks how the drive table is built from defaults, settings and mounted volumes, and what is
 * then reported about each drive. The loading tests prepare the environment, the settings file and
 * the working directory first, because load_drive_table takes its input from them when it runs.
 * The mount table test needs no fixture, as it works on a text and a callback passed in. The last
 * test goes from the program's own DOS path back to its host file.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/drives.h"
#include "platform/files/system_info.h"
#include "platform/files/internal/mount_table.h"

#include <sys/statvfs.h>
#include <unistd.h>

using namespace platform;

namespace {

using DriveTableTest = FileLayerTest;

// Returns a copy of the matching entry, or nullopt when the table has no such letter, which lets
// tests check that a drive is absent.
std::optional<DriveDefinition> drive_named(char letter)
{
    for (const auto& drive : drive_table()) {
        if (drive.letter == letter)
            return drive;
    }
    return std::nullopt;
}

TEST_F(DriveTableTest, SettingsOverrideTheDefaultsAndTheWorkingDirectoryPicksTheCurrentDrive)
{
    std::filesystem::create_directories(host("home"));
    std::filesystem::create_directories(host("stick/Photos"));
    std::filesystem::create_directories(host("c"));
    remember_variable("HOME", host("home").string());
    // The key may be lower case and carry a colon, and the type may have spaces and capitals
    // around it. F: is accepted though "net" is never created, G: is refused for its relative
    // path, and the empty H= removes the drive HOME would otherwise give. The temporary stream
    // closes at the end of the statement, so the text is on disk before loading.
    std::ofstream(host("windir/platform.ini")) << "[Drives]\n"
                                               << "E=" << host("stick").string() << ",removable\n"
                                               << "c:=" << host("c").string() << "\n"
                                               << "F=" << host("net").string() << " , Remote\n"
                                               << "G=relative/path\n"
                                               << "H=\n";
    auto saved_directory = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is moved just for the load and put
    // back before any check can end the test.
    std::filesystem::current_path(host("stick/Photos"));
    load_drive_table();
    std::filesystem::current_path(saved_directory);

    auto c = drive_named('C');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->host_root, host("c").string());
    EXPECT_EQ(c->type, DriveType::Fixed);
    auto e = drive_named('E');
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, DriveType::Removable);
    auto f = drive_named('F');
    ASSERT_TRUE(f);
    EXPECT_EQ(f->host_root, host("net").string());
    EXPECT_EQ(f->type, DriveType::Remote);
    EXPECT_FALSE(drive_named('G'));
    EXPECT_FALSE(drive_named('H'));
    EXPECT_EQ(drive_type(0), DriveType::None);
    EXPECT_EQ(drive_type(1), DriveType::None);

    // The working directory stick/Photos lies below E:'s root, so E: (4) becomes current with the
    // rest of the path as its directory. C: does not contain it and starts at its root.
    EXPECT_EQ(current_drive(), 4);
    EXPECT_EQ(*current_directory(4), "E:\\Photos");
    EXPECT_EQ(*current_directory(2), "C:\\");
}

TEST_F(DriveTableTest, DefaultsAreTheRootAndTheHome)
{
    remember_variable("HOME", host("home").string());
    std::filesystem::create_directories(host("home/work"));
    auto saved_directory = std::filesystem::current_path();
    std::filesystem::current_path(host("home/work"));
    load_drive_table();
    std::filesystem::current_path(saved_directory);

    EXPECT_EQ(drive_named('C')->host_root, "/");
    EXPECT_EQ(drive_named('H')->host_root, host("home").string());
    // home/work lies below both "/" and the home directory; the closer root wins, so H: (7) is
    // current and not C:.
    EXPECT_EQ(current_drive(), 7);
    EXPECT_EQ(*current_directory(7), "H:\\work");
}

TEST_F(DriveTableTest, FreeSpaceIsMeasuredOnTheCurrentDirectorysFileSystem)
{
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(m_base.c_str(), &volume), 0);
    auto free_bytes = drive_free_bytes(3);
    ASSERT_TRUE(free_bytes.ok());
    // f_bavail counts the blocks open to ordinary users in units of f_frsize, so the product is in
    // bytes.
    auto expected = static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
    // Other processes may write to the disk between the two measurements, hence the tolerance of
    // 16 MiB.
    EXPECT_NEAR(static_cast<double>(*free_bytes), static_cast<double>(expected), 16.0 * 1024 * 1024);
    EXPECT_EQ(drive_free_bytes(4).error(), DosError::InvalidDrive);
}

TEST(MountTable, RemovableAndNetworkVolumesAreFound)
{
    // The C++ literal "\\040" puts the characters \040 in the text, the mount table's octal escape
    // for a space. The STICK line appears twice to test duplicates.
    const std::string table =
        "/dev/vda / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "server:/export /mnt/nfs nfs4 rw 0 0\n"
        "//host/share /mnt/share\\040name cifs rw 0 0\n"
        "/dev/sdb1 /media/user/STICK vfat rw 0 0\n"
        "/dev/sdc1 /mnt/card ext4 rw 0 0\n"
        "/dev/sdd1 /data ext4 rw 0 0\n"
        "user@host: /home/u/remote fuse.sshfs rw 0 0\n"
        "/dev/sdb1 /media/user/STICK vfat rw 0 0\n"
        "tmpfs /run/media/u/disk tmpfs rw 0 0\n";
    // Takes the place of asking the system about a device, so /mnt/card and /data differ in the
    // answer for their device and not in file system type.
    auto removable = [](std::string_view device) { return device == "/dev/sdc1"; };
    auto volumes = volumes_in_mount_table(table, removable);

    std::vector<std::pair<std::string, DriveType>> found;
    for (const auto& volume : volumes)
        found.emplace_back(volume.mount_point, volume.type);
    // Results keep the order of the table. The root, proc and /data are left out, the second STICK
    // line adds nothing, and the disk under /run/media counts as removable although the callback
    // refuses "tmpfs".
    const std::vector<std::pair<std::string, DriveType>> expected {
        { "/mnt/nfs", DriveType::Remote },
        { "/mnt/share name", DriveType::Remote },
        { "/media/user/STICK", DriveType::Removable },
        { "/mnt/card", DriveType::Removable },
        { "/home/u/remote", DriveType::Remote },
        { "/run/media/u/disk", DriveType::Removable },
    };
    EXPECT_EQ(found, expected);
}

TEST_F(DriveTableTest, TheProgramsOwnPathLeadsBackToItsFile)
{
    // With C: on "/", any absolute host path has a drive, so the program's file can be named
    // wherever it was built.
    set_drive_table({ { 'C', "/", DriveType::Fixed } });
    auto dos = module_path();
    ASSERT_TRUE(dos.starts_with("C:\\")) << dos;
    EXPECT_EQ(host_path(dos).value(), std::filesystem::canonical(module_host_path()).string());
}

}
