/*
 * Checks which drives the engine accepts for temporary files and which two it picks as temporary
 * and spare drive. Drive tables map letters to real directories, and the choice is read back from
 * one global record, which the fixture clears before and after each test. Ranking by free space
 * needs two file systems, so those tests take one directory on disk and one in shared memory and
 * skip themselves when the two cannot be told apart. Two numberings meet here: drive_usable and
 * the current drive count A: as 0, while the chosen drives count A: as 1.
 */
#include "engine/context/temp_drive_scan.h"

#include "engine/context/engine_context.h"
#include "tests/support/scratch_drive.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace {

namespace fs = std::filesystem;
using platform::DriveType;

std::uint64_t free_bytes_at(const fs::path& path)
{
    struct statvfs info {};
    statvfs(path.c_str(), &info);
    // Blocks open to ordinary users times the fragment size; the cast comes first so that the
    // product is formed in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// Two writable directories on file systems with different free space.
struct SmallAndLarge {
    // Ordered by free space at the moment of asking, not by the size of the file system.
    fs::path small;
    fs::path large;
};

class TempDriveScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::temp_drives() = engine::TempDrives {};
        fs::path disk = drive.outside() / "disk";
        fs::create_directories(disk);
        std::string pattern = "/dev/shm/vorlex-scan-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern then holds the real name. If that
        // fails, memory stays empty and the ranking tests are skipped.
        if (fs::exists("/dev/shm") && mkdtemp(pattern.data()))
            memory = pattern;
    }
    void TearDown() override
    {
        // This directory lies in shared memory, apart from the scratch drive, so the fixture
        // removes it itself.
        if (!memory.empty())
            fs::remove_all(memory);
        engine::temp_drives() = engine::TempDrives {};
    }
    std::optional<SmallAndLarge> two_file_systems() const
    {
        fs::path disk = drive.outside() / "disk";
        // Equal free space gives no larger drive to expect, and is also what two directories on
        // one file system would show.
        if (memory.empty() || free_bytes_at(disk) == free_bytes_at(memory))
            return std::nullopt;
        if (free_bytes_at(disk) < free_bytes_at(memory))
            return SmallAndLarge { disk, memory };
        return SmallAndLarge { memory, disk };
    }

    ScratchDrive drive;
    fs::path memory;
};

TEST_F(TempDriveScan, WhichDrivesMayTakeFiles)
{
    fs::path writable = drive.outside() / "w";
    fs::create_directories(writable);
    struct Case {
        DriveType type;
        std::string root;
        bool network_allowed;
        int usable;
    };
    // The type is judged before the directory: None is refused although its root is writable, and
    // Remote depends on the network flag. Only where a probe file is really tried does /proc lead
    // to a refusal.
    const Case cases[] = {
        { DriveType::Fixed, "/proc", false, 1 },   // fixed drives are taken as writable
        { DriveType::None, writable, true, 0 },
        { DriveType::Remote, writable, false, 0 },
        { DriveType::Remote, writable, true, 1 },
        { DriveType::Removable, writable, false, 1 },
        { DriveType::Removable, "/proc", false, 0 },   // refuses new files, even for root
        { DriveType::Removable, (writable / "missing").string(), false, 0 },
    };
    for (const auto& c : cases) {
        platform::set_drive_table({ { 'C', drive.root().string(), DriveType::Fixed }, { 'E', c.root, c.type } });
        EXPECT_EQ(engine::drive_usable(4, c.type, c.network_allowed), c.usable) << c.root << int(c.type);
        // The probe must clean up after itself, whatever the answer was.
        EXPECT_FALSE(fs::exists(writable / "~~toto"));
    }
}

TEST_F(TempDriveScan, TheProbeTakesAnotherNameBesideAnExistingFileOrLinkAndLeavesItAlone)
{
    fs::path media = drive.outside() / "media";
    ScratchDrive::write(media / "~~toto", "a file of the user");
    // With the first two probe names taken, the probe has to move on to a further one.
    ScratchDrive::write(media / "~~toto1", "another file of the user");
    platform::set_drive_table({ { 'C', drive.root().string(), DriveType::Fixed }, { 'E', media.string(), DriveType::Removable } });
    EXPECT_EQ(engine::drive_usable(4, DriveType::Removable, false), 1);
    EXPECT_EQ(ScratchDrive::read(media / "~~toto"), "a file of the user");
    EXPECT_EQ(ScratchDrive::read(media / "~~toto1"), "another file of the user");
    EXPECT_EQ(ScratchDrive::names_in(media), (std::vector<std::string> { "~~toto", "~~toto1" }));

    fs::remove(media / "~~toto");
    // The link points to a file that does not exist. A probe that simply created ~~toto would
    // follow it and make that file outside the drive.
    fs::create_symlink(drive.outside() / "planted", media / "~~toto");
    EXPECT_EQ(engine::drive_usable(4, DriveType::Removable, false), 1);
    EXPECT_FALSE(fs::exists(drive.outside() / "planted"));
    EXPECT_EQ(ScratchDrive::names_in(media), (std::vector<std::string> { "~~toto", "~~toto1" }));
}

TEST_F(TempDriveScan, NetworkDrivesAreSkippedWithoutTheSettingEvenWhenEmptiest)
{
    auto roots = two_file_systems();
    if (!roots)
        GTEST_SKIP() << "needs two file systems with different free space";
    platform::set_drive_table({ { 'C', roots->small.string(), DriveType::Fixed },
                                { 'D', roots->large.string(), DriveType::Remote } });
    // No ordinary drive holds three times 2^60 bytes, so the scan cannot stop early and free space
    // alone decides.
    const std::uint64_t huge = std::uint64_t(1) << 60;

    engine::choose_temp_drives(huge, false);
    EXPECT_EQ(engine::temp_drives().temp_drive, 3);
    EXPECT_GT(engine::temp_drives().temp_drive_free, 0u);

    engine::choose_temp_drives(huge, true);
    // D: is 4 here and wins on free space; C:, the winner of the first call, becomes the spare.
    EXPECT_EQ(engine::temp_drives().temp_drive, 4);
    EXPECT_EQ(engine::temp_drives().spare_drive, 3);
    EXPECT_GT(engine::temp_drives().spare_drive_free, 0u);
}

TEST_F(TempDriveScan, TheEmptiestWinsUnlessAnEarlierDriveHoldsThreeTimesTheSelection)
{
    auto roots = two_file_systems();
    if (!roots)
        GTEST_SKIP() << "needs two file systems with different free space";
    // A: is a diskette drive: the scan starts behind the diskettes.
    platform::set_drive_table({ { 'A', roots->large.string(), DriveType::Fixed },
                                { 'C', roots->small.string(), DriveType::Fixed },
                                { 'E', roots->large.string(), DriveType::Fixed } });
    // A: is made current so that the last check can show that the scan leaves the current drive as
    // it was.
    platform::set_current_drive(0);
    // Free space moves a little while others write: stay well clear of the boundary.
    std::uint64_t small_free = free_bytes_at(roots->small);

    // Three times a sixth is half of what C: has free, so C: is taken at once and no spare is
    // recorded.
    engine::choose_temp_drives(small_free / 6, false);
    EXPECT_EQ(engine::temp_drives().temp_drive, 3);
    EXPECT_EQ(engine::temp_drives().spare_drive_free, 0u);

    // Three times a half is one and a half times the free space of C:, so the scan goes on and the
    // emptier E: wins.
    engine::choose_temp_drives(small_free / 2, false);
    EXPECT_EQ(engine::temp_drives().temp_drive, 5);
    EXPECT_EQ(engine::temp_drives().spare_drive, 3);
    EXPECT_GT(engine::temp_drives().spare_drive_free, 0u);
    EXPECT_EQ(platform::current_drive(), 0);
}

}
