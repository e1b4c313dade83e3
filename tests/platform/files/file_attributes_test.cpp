/*
 * Checks how file attributes, dates and identity are derived from what the host stores. Tests set
 * up host files directly, act through DOS paths and then look at the host again, so that both
 * views are compared. Dates pass through the packed DOS form, which has two-second steps and a
 * limited range of years. Symbolic links are treated as entries of their own, apart from their
 * targets.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/text_and_time/dos_date_time.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"
#include "platform/files/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

using FileAttributesTest = FileLayerTest;

TEST_F(FileAttributesTest, ReadOnlyIsTheOwnersWriteBit)
{
    write("doc.txt", "keep");
    std::filesystem::permissions(host("doc.txt"), std::filesystem::perms(0664));

    EXPECT_EQ(set_file_attributes("D:\\DOC.TXT", attribute::read_only | attribute::archive), DosError::None);
    // Setting read-only clears the write bits of owner, group and others: 0664 becomes 0444.
    EXPECT_EQ(permissions("doc.txt"), 0444u);
    EXPECT_EQ(get_file_attributes("D:\\doc.txt").value(), attribute::read_only | attribute::archive);
    // On the host, deleting depends on the directory's permissions and not on the file's, so the
    // refusal has to come from the file layer.
    EXPECT_EQ(remove_file("D:\\doc.txt"), DosError::AccessDenied);
    EXPECT_EQ(File::open("D:\\doc.txt", OpenMode::ReadWrite).error(), DosError::AccessDenied);
    EXPECT_EQ(read("doc.txt"), "keep");

    EXPECT_EQ(set_file_attributes("D:\\doc.txt", attribute::normal), DosError::None);
    // Clearing read-only gives back the owner's write bit alone, so the mode is 0644 and not the
    // 0664 it began with. The archive bit is still reported although attribute::normal was set.
    EXPECT_EQ(permissions("doc.txt"), 0644u);
    EXPECT_EQ(get_file_attributes("D:\\doc.txt").value(), attribute::archive);
    EXPECT_EQ(remove_file("D:\\doc.txt"), DosError::None);
    EXPECT_FALSE(exists("doc.txt"));
}

TEST_F(FileAttributesTest, AnInjectedRefusalLeavesThePermissionsAsTheyWere)
{
    write("doc.txt", "keep");
    write("other.txt", "free");
    std::filesystem::permissions(host("doc.txt"), std::filesystem::perms(0444));
    // The plan matches by the end of the path, so doc.txt is refused while other.txt, in the same
    // directory, can still be changed.
    faults::install(plan([](faults::Plan& p) { p.fixed_attributes_path_suffix = "doc.txt"; }));

    EXPECT_EQ(set_file_attributes("D:\\doc.txt", attribute::normal), DosError::AccessDenied);
    EXPECT_EQ(permissions("doc.txt"), 0444u);
    EXPECT_EQ(set_file_attributes("D:\\other.txt", attribute::read_only), DosError::None);
    EXPECT_EQ(get_file_attributes("D:\\other.txt").value(), attribute::read_only | attribute::archive);
}

TEST_F(FileAttributesTest, HiddenAndDirectoryBitsComeFromTheHost)
{
    write(".profile", "");
    std::filesystem::create_directories(host("folder"));
    // The leading dot makes a file hidden. A directory reports its own bit without archive.
    EXPECT_EQ(get_file_attributes("D:\\.profile").value(), attribute::hidden | attribute::archive);
    EXPECT_EQ(get_file_attributes("D:\\folder").value(), attribute::directory);
    EXPECT_EQ(get_file_attributes("D:\\none").error(), DosError::FileNotFound);
}

TEST_F(FileAttributesTest, ALinksTargetNeverChanges)
{
    write("target.txt", "t");
    std::filesystem::permissions(host("target.txt"), std::filesystem::perms(0644));
    ::symlink("target.txt", host("link").c_str());

    // Changing the mode through a link would alter its target, so read-only is refused. Setting
    // normal asks for no change and succeeds.
    EXPECT_EQ(set_file_attributes("D:\\link", attribute::read_only), DosError::AccessDenied);
    EXPECT_EQ(set_file_attributes("D:\\link", attribute::normal), DosError::None);
    EXPECT_EQ(permissions("target.txt"), 0644u);
}

TEST_F(FileAttributesTest, DateAndTimeRoundTripInTwoSecondSteps)
{
    // All seconds are even because the packed form cannot hold odd ones. The first and last
    // entries are the ends of the DOS range, and the second is a leap day.
    const LocalTime times[] = {
        { 1980, 1, 1, 0, 0, 0 },
        { 2000, 2, 29, 13, 37, 58 },
        { 2024, 7, 14, 23, 59, 30 },
        { 2107, 12, 31, 23, 59, 58 },
    };
    for (const auto& time : times) {
        auto packed = pack_dos_date_time(time);
        auto file = File::create("D:\\stamped.txt");
        ASSERT_TRUE(file.ok());
        // The stamp is set before the write on purpose: writing normally moves the host's
        // modification time to now, and the chosen date must outlast both the write and the close.
        ASSERT_EQ(file->set_date_time(packed), DosError::None);
        EXPECT_EQ(file->write(bytes("written after the stamp")), 23);
        EXPECT_EQ(file->date_time().value(), packed);
        ASSERT_TRUE(file->close());

        // The date must agree in a directory search and in a newly opened file, not just in the
        // handle that set it.
        FileFind find;
        FindEntry entry;
        ASSERT_EQ(find.first("D:\\stamped.txt", 0, entry), DosError::None);
        EXPECT_EQ(entry.date_time, packed) << time.year;
        auto reopened = File::open("D:\\stamped.txt", OpenMode::Read);
        EXPECT_EQ(reopened->date_time().value(), packed);
        EXPECT_EQ(reopened->modification_time().value(), unix_from_local(time));
    }
}

TEST_F(FileAttributesTest, HostTimesAreRoundedDownAndKeptWithinTheDosRange)
{
    struct Case {
        std::int64_t host_seconds;
        LocalTime shown;
    };
    // Odd seconds go down, so 59 shows as 58 and 1 as 0. Host time 0 lies in 1970 and is raised to
    // the first DOS moment, while 2150 is lowered to the last.
    const Case cases[] = {
        { unix_from_local({ 2021, 3, 4, 5, 6, 59 }), { 2021, 3, 4, 5, 6, 58 } },
        { unix_from_local({ 2021, 3, 4, 5, 6, 1 }), { 2021, 3, 4, 5, 6, 0 } },
        { 0, { 1980, 1, 1, 0, 0, 0 } },
        { unix_from_local({ 2150, 1, 1, 0, 0, 0 }), { 2107, 12, 31, 23, 59, 58 } },
    };
    write("old.txt", "");
    for (const auto& c : cases) {
        // The first element is the access time and the second the modification time, which is the
        // one the search reports.
        const timespec times[2] = { { c.host_seconds, 0 }, { c.host_seconds, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, host("old.txt").c_str(), times, 0), 0);
        FileFind find;
        FindEntry entry;
        ASSERT_EQ(find.first("D:\\old.txt", 0, entry), DosError::None);
        EXPECT_EQ(entry.date_time, pack_dos_date_time(c.shown)) << c.host_seconds;
    }
}

TEST_F(FileAttributesTest, SameFileMeansTheSameIdentityNotTheSameSpelling)
{
    write("dir/one.txt", "1");
    write("two.txt", "1");
    std::filesystem::create_hard_link(host("dir/one.txt"), host("hard.txt"));
    ::symlink("dir/one.txt", host("soft").c_str());
    ASSERT_EQ(change_current_directory("D:\\dir"), DosError::None);

    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // A hard link shares the file's identity, while equal content in two.txt does not. The
    // symbolic link is compared as itself and so differs from its target. A missing file is not
    // the same even as itself.
    const Case cases[] = {
        { "D:\\DIR\\ONE.TXT", "one.txt", true },
        { "D:\\dir\\one.txt", "D:\\hard.txt", true },
        { "D:\\dir\\one.txt", "D:\\two.txt", false },
        { "D:\\dir\\one.txt", "D:\\soft", false },
        { "D:\\missing", "D:\\missing", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_same_file(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}
