/*
 * Checks where temporary files are made, who can reach them, and how they are put in place or
 * thrown away. Named files go to a private directory on the drive, cache/vorlex/tmp or, where that
 * cannot serve, .vorlex-tmp in the root; unnamed ones have no name until put_temp_file_in_place
 * gives them one. A test usually creates a file, writes through its handle, puts it in place and
 * then discards it. Fault plans stand in for file systems that lack a feature or fail, and each
 * plan starts the count of flushes anew.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file_attributes.h"
#include "platform/files/file_faults.h"
#include "platform/files/temp_file.h"
#include "platform/files/internal/temp_file_numbers.h"

#include <fcntl.h>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

class TempFileTest : public FileLayerTest {
protected:
    void TearDown() override
    {
        // The starting number outlives a test, so one that fixed it must not decide the names of
        // the next.
        start_temp_numbers_at(std::nullopt);
        FileLayerTest::TearDown();
    }
};

TEST_F(TempFileTest, MadeOwnerOnlyInAPrivateDirectoryOfTheDrive)
{
    // The letter of the drive counts in either case: both files are expected under D:.
    auto first = create_temp_file('d', "VX");
    auto second = create_temp_file('D', "VX", attribute::read_only);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    const std::regex name(R"(D:\\cache\\vorlex\\tmp\\VX[0-9A-F]{4}\.TMP)");
    EXPECT_TRUE(std::regex_match(first->dos_path(), name)) << first->dos_path();
    EXPECT_TRUE(std::regex_match(second->dos_path(), name)) << second->dos_path();
    EXPECT_NE(first->dos_path(), second->dos_path());
    EXPECT_EQ(permissions("cache/vorlex/tmp"), 0700u);

    // The part before the file name, from D: to the backslash after tmp, is 20 characters long;
    // the rest is the bare name, which is put behind the host directory.
    auto host_of = [this](const File& file) { return "cache/vorlex/tmp/" + file.dos_path().substr(20); };
    EXPECT_EQ(permissions(host_of(*first)), 0600u);
    EXPECT_EQ(permissions(host_of(*second)), 0400u);
    EXPECT_EQ(second->write(bytes("plain")), 5);   // read-only on disk, writable through its handle
    ASSERT_TRUE(second->close());
    auto again = File::open(second->dos_path(), OpenMode::Read);
    ASSERT_TRUE(again.ok());
    // Larger than the content, so that a result of 5 shows the file ends there. It also shows that
    // closing alone does not remove the file.
    std::vector<std::uint8_t> content(10);
    EXPECT_EQ(again->read(content), 5);
    EXPECT_TRUE(first->close());
}

TEST_F(TempFileTest, ANameThatIsTakenIsPassedOverAndItsLinkNeverFollowed)
{
    write("outside/victim.txt", "untouched");
    std::filesystem::create_directories(host("cache/vorlex/tmp"));
    // Mode 0700 is needed for the planted directory to be used at all; otherwise the file would go
    // to .vorlex-tmp and the taken names would not be met.
    std::filesystem::permissions(host("cache/vorlex/tmp"), std::filesystem::perms(0700));
    ::symlink(host("outside/victim.txt").c_str(), host("cache/vorlex/tmp/VX1234.TMP").c_str());
    ::symlink(host("outside/absent").c_str(), host("cache/vorlex/tmp/VX1235.TMP").c_str());
    write("cache/vorlex/tmp/vx1236.tmp", "other spelling");

    // Numbering begins at the first planted name. 1234 is a link to a file, 1235 a link to
    // nothing, which a test that follows links would call free, and 1236 is taken in another case,
    // so 1237 is the first left.
    start_temp_numbers_at(0x1234);
    auto file = create_temp_file('D', "VX");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->dos_path(), "D:\\cache\\vorlex\\tmp\\VX1237.TMP");
    EXPECT_EQ(file->write(bytes("secret")), 6);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(read("outside/victim.txt"), "untouched");
    EXPECT_FALSE(exists("outside/absent"));
}

TEST_F(TempFileTest, ADirectoryThatIsNotPrivateIsNeverUsed)
{
    struct Case {
        const char* what;
        void (*plant)(const std::filesystem::path& base);
    };
    const Case cases[] = {
        { "link to a private directory elsewhere",
          [](const std::filesystem::path& base) {
              // The directory behind the link has the right mode, so the link itself is the one
              // reason to refuse it.
              std::filesystem::create_directories(base / "outside");
              std::filesystem::permissions(base / "outside", std::filesystem::perms(0700));
              std::filesystem::create_directories(base / "cache/vorlex");
              ::symlink((base / "outside").c_str(), (base / "cache/vorlex/tmp").c_str());
          } },
        { "directory open to others",
          [](const std::filesystem::path& base) {
              std::filesystem::create_directories(base / "cache/vorlex/tmp");
              std::filesystem::permissions(base / "cache/vorlex/tmp", std::filesystem::perms(0755));
          } },
    };
    for (const auto& c : cases) {
        // Each case starts without the directories of the one before, the fallback directory
        // included.
        std::filesystem::remove_all(host("cache"));
        std::filesystem::remove_all(host("outside"));
        std::filesystem::remove_all(host(".vorlex-tmp"));
        c.plant(m_base);
        auto file = create_temp_file('D', "VX");
        ASSERT_TRUE(file.ok()) << c.what;
        // The creation does not fail: it moves on to the directory in the root of the drive.
        EXPECT_TRUE(file->dos_path().starts_with("D:\\.vorlex-tmp\\VX")) << c.what << ": " << file->dos_path();
        EXPECT_EQ(permissions(".vorlex-tmp"), 0700u) << c.what;
        EXPECT_TRUE(file->close());
        if (exists("outside")) {
            // Exists only in the case with the link; a file here would mean that the link was
            // followed.
            EXPECT_EQ(entries_in("outside"), 0u) << c.what;
        }
        if (exists("cache/vorlex/tmp") && !std::filesystem::is_symlink(host("cache/vorlex/tmp"))) {
            EXPECT_EQ(entries_in("cache/vorlex/tmp"), 0u) << c.what;
        }
    }
}

TEST_F(TempFileTest, StaysOnTheFileSystemOfTheDrivesCurrentDirectory)
{
    std::string pattern = "/dev/shm/vorlex-temp-XXXXXX";
    // mkdtemp writes the name it chose over the X characters, so pattern holds the real path from
    // here on.
    if (::mkdtemp(pattern.data()) == nullptr)
        GTEST_SKIP() << "no /dev/shm";
    struct stat here {}, there {};
    ::stat(m_base.c_str(), &here);
    ::stat(pattern.c_str(), &there);
    // Equal device numbers mean one file system, on which the test could not tell a right choice
    // from a wrong one.
    if (here.st_dev == there.st_dev) {
        std::filesystem::remove_all(pattern);
        GTEST_SKIP() << "one file system only";
    }
    std::filesystem::create_directories(std::filesystem::path(pattern) / "work");
    // D: keeps the base, where the cache directory would be, and R: gets the other file system. A
    // file for R: made under cache could not be renamed into place on R:.
    set_drive_table({ { 'D', m_base.string(), DriveType::Fixed }, { 'R', pattern, DriveType::Removable } });
    ASSERT_EQ(change_current_directory("R:\\work"), DosError::None);

    auto file = create_temp_file('R', "VX");
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file->dos_path().starts_with("R:\\.vorlex-tmp\\VX")) << file->dos_path();
    EXPECT_TRUE(file->close());
    EXPECT_FALSE(exists("cache/vorlex/tmp"));
    std::filesystem::remove_all(pattern);
}

TEST_F(TempFileTest, FailuresAreReportedNotHidden)
{
    EXPECT_EQ(create_temp_file('Q', "VX").error(), DosError::InvalidDrive);
    // The prefix becomes part of a file name, so one with a slash in it is refused.
    EXPECT_EQ(create_temp_file('D', "V/X").error(), DosError::InvalidParameter);
    faults::install(plan([](faults::Plan& p) { p.temp_files_fail = true; }));
    EXPECT_FALSE(create_temp_file('D', "VX").ok());
    // The failed creation left no directory behind either.
    EXPECT_FALSE(exists("cache/vorlex/tmp"));
}

TEST_F(TempFileTest, AnUnnamedFileIsReachedOnlyThroughItsHandleAndNamedWhenPutInPlace)
{
    auto file = create_unnamed_temp_file('D', "VX", attribute::read_only);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->dos_path(), "");
    EXPECT_FALSE(exists("cache/vorlex/tmp"));
    EXPECT_EQ(file->write(bytes("neu")), 3);
    write("target.txt", "alt");
    ::chmod(host("target.txt").c_str(), 0640);
    // The file was made read-only, but the target keeps the 0640 of the file replaced, as the
    // status below shows.
    ASSERT_EQ(put_temp_file_in_place(*file, "D:\\target.txt"), DosError::None);
    // Discarding after the placing succeeds too and leaves the placed file alone.
    EXPECT_TRUE(discard_temp_file(*file));
    EXPECT_EQ(read("target.txt"), "neu");
    struct stat status {};
    ::stat(host("target.txt").c_str(), &status);
    // Masks out the bits for the type of file, leaving the permissions and the three special bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(TempFileTest, ACopyIntoPlaceThatIsCancelledLeavesTheTargetAndNoCopy)
{
    for (bool named : { false, true }) {
        SCOPED_TRACE(named ? "named" : "unnamed");
        // The failing rename forces a copy, which is where the callback is asked; the second
        // setting runs it once with a named source.
        faults::install(plan([named](faults::Plan& p) { p.cross_device_rename = true; p.no_unnamed_files = named; }));
        auto file = create_unnamed_temp_file('D', "VX");
        ASSERT_TRUE(file.ok());
        // Long enough for the copy to take at least two blocks, so that it is cancelled when part
        // of it is already written.
        EXPECT_EQ(file->write(std::vector<std::uint8_t>(200000, 'n')), 200000);
        write("target.txt", "alt");
        int blocks = 0;
        // The callback returns true at its second call, which cancels. A count of exactly 2 shows
        // that it is not asked again afterwards.
        EXPECT_NE(put_temp_file_in_place(*file, "D:\\target.txt", [&] { return ++blocks == 2; }), DosError::None);
        EXPECT_EQ(blocks, 2);
        EXPECT_TRUE(discard_temp_file(*file));
        EXPECT_EQ(read("target.txt"), "alt");
        // The half-written copy would stand beside the target, here in the base directory, under a
        // name with this beginning.
        for (const auto& entry : std::filesystem::directory_iterator(host("")))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".vorlex-copy")) << entry.path();
        EXPECT_FALSE(exists("cache/vorlex/tmp"));
    }
}

TEST_F(TempFileTest, AFileMadeBesideItsTargetTellsWhatItFoundAndNeedsNoPrivateDirectory)
{
    write("dir/Existing.txt", "old");
    write("dir/locked.txt", "read-only");
    ::chmod(host("dir/locked.txt").c_str(), 0444);
    std::filesystem::create_directories(host("dir/sub"));

    TargetFound found;
    // The path is given in capitals on purpose: found must report the spelling on disk, so that a
    // caller can place the file under the existing name.
    auto file = create_unnamed_temp_file_beside("D:\\DIR\\EXISTING.TXT", "VX", &found);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.dos_path, "D:\\dir\\Existing.txt");
    EXPECT_EQ(file->dos_path(), "");
    EXPECT_FALSE(exists("cache/vorlex/tmp"));
    EXPECT_TRUE(discard_temp_file(*file));

    // The same found is passed again, so a result left over from the first call would show as
    // exists.
    auto fresh = create_unnamed_temp_file_beside("D:\\dir\\new.txt", "VX", &found);
    ASSERT_TRUE(fresh.ok());
    EXPECT_FALSE(found.exists);
    EXPECT_EQ(found.dos_path, "D:\\dir\\new.txt");
    EXPECT_TRUE(discard_temp_file(*fresh));
    EXPECT_FALSE(exists("dir/new.txt"));

    // As creating them would be: a directory and a read-only file are refused; a missing directory is not made.
    EXPECT_EQ(create_unnamed_temp_file_beside("D:\\dir\\sub", "VX").error(), DosError::AccessDenied);
    EXPECT_EQ(create_unnamed_temp_file_beside("D:\\dir\\locked.txt", "VX").error(), DosError::AccessDenied);
    EXPECT_EQ(create_unnamed_temp_file_beside("D:\\none\\new.txt", "VX").error(), DosError::PathNotFound);

    // Where the file system makes no unnamed files, the private directory of the drive serves.
    faults::install(plan([](faults::Plan& p) { p.no_unnamed_files = true; }));
    auto named = create_unnamed_temp_file_beside("D:\\dir\\new.txt", "VX");
    ASSERT_TRUE(named.ok());
    EXPECT_TRUE(named->dos_path().starts_with("D:\\cache\\vorlex\\tmp\\VX")) << named->dos_path();
    EXPECT_EQ(named->write(bytes("neu")), 3);
    // No callback to cancel, and no mode given.
    ASSERT_EQ(put_temp_file_in_place(*named, "D:\\dir\\new.txt", {}, std::nullopt, PlacingFlush::WhenReplacing),
              DosError::None);
    EXPECT_TRUE(discard_temp_file(*named));
    EXPECT_EQ(read("dir/new.txt"), "neu");
}

TEST_F(TempFileTest, PuttingInPlaceFlushesOnlyWhatReplacesAFile)
{
    const struct {
        const char* what;
        bool target_exists;
        bool named;
        PlacingFlush flush;
        // What disk_flushes_seen() must give for the whole placing. A named source costs no more
        // than an unnamed one, and Always flushes a new name just as a replacement.
        int flushes;
    } cases[] = {
        { "new name", false, false, PlacingFlush::WhenReplacing, 0 },
        { "new name, named file", false, true, PlacingFlush::WhenReplacing, 0 },
        { "replacing", true, false, PlacingFlush::WhenReplacing, 2 },   // the data, the directory after the rename
        { "replacing, named file", true, true, PlacingFlush::WhenReplacing, 2 },
        { "new name, always", false, false, PlacingFlush::Always, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before put there; a file that does not exist is no error for
        // remove.
        std::filesystem::remove(host("target.txt"));
        if (c.target_exists)
            write("target.txt", "alt");
        faults::install(plan([&](faults::Plan& p) { p.no_unnamed_files = c.named; }));
        auto file = create_unnamed_temp_file_beside("D:\\target.txt", "VX");
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file->write(bytes("neu")), 3);
        // The mode is passed here, so the result is 0640 even for a new name, with no old file to
        // take it from.
        ASSERT_EQ(put_temp_file_in_place(*file, "D:\\target.txt", {}, 0640, c.flush), DosError::None);
        EXPECT_EQ(faults::disk_flushes_seen(), c.flushes);
        EXPECT_TRUE(discard_temp_file(*file));
        EXPECT_EQ(read("target.txt"), "neu");
        EXPECT_EQ(permissions("target.txt"), 0640u);
    }

    // What replaces a file reaches the disk first: a flush that fails leaves the old file.
    for (bool named : { false, true }) {
        SCOPED_TRACE(named ? "failed flush, named file" : "failed flush");
        write("target.txt", "alt");
        // The first flush is that of the data, before the rename. Its failure must therefore stop
        // the placing while "alt" still stands under the name.
        faults::install(plan([&](faults::Plan& p) { p.no_unnamed_files = named; p.failed_flush_at = 1; }));
        auto file = create_unnamed_temp_file_beside("D:\\target.txt", "VX");
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file->write(bytes("neu")), 3);
        EXPECT_EQ(put_temp_file_in_place(*file, "D:\\target.txt", {}, std::nullopt, PlacingFlush::WhenReplacing),
                  DosError::WriteFault);
        EXPECT_TRUE(discard_temp_file(*file));
        EXPECT_EQ(read("target.txt"), "alt");
    }
}

TEST_F(TempFileTest, LeftoversOfDeadProcessesGoWhenTheNextFileIsMade)
{
    std::filesystem::create_directories(host("cache/vorlex/tmp"));
    std::filesystem::permissions(host("cache/vorlex/tmp"), std::filesystem::perms(0700));
    // Three entries for the clean-up to tell apart: a name of the right form that nobody holds,
    // one that is held, and one without the prefix and number.
    write("cache/vorlex/tmp/VX0001.TMP", "dead");
    write("cache/vorlex/tmp/VX0002.TMP", "alive");
    write("cache/vorlex/tmp/OTHER.TMP", "not ours");
    int alive = ::open(host("cache/vorlex/tmp/VX0002.TMP").c_str(), O_RDONLY);
    // The lock marks the file as in use. flock locks belong to the open file and not to the
    // process, so this one also stops a second open in the same process, and the test can play the
    // other process itself.
    ASSERT_EQ(::flock(alive, LOCK_EX), 0);

    auto file = create_temp_file('D', "VX");
    ASSERT_TRUE(file.ok());
    EXPECT_FALSE(exists("cache/vorlex/tmp/VX0001.TMP"));
    EXPECT_TRUE(exists("cache/vorlex/tmp/VX0002.TMP"));
    EXPECT_TRUE(exists("cache/vorlex/tmp/OTHER.TMP"));
    // Held while open: the next one leaves it alone, and it is removed with its handle.
    auto second = create_temp_file('D', "VX");
    ASSERT_TRUE(second.ok());
    // The first file survives the clean-up of the second creation because its own handle holds it,
    // just as the lock above does for VX0002.TMP.
    EXPECT_TRUE(exists("cache/vorlex/tmp/" + file->dos_path().substr(20)));
    EXPECT_TRUE(discard_temp_file(*file));
    EXPECT_TRUE(discard_temp_file(*second));
    ::close(alive);
}

}
