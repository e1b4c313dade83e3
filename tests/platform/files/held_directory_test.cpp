/*
 * Checks, on a real directory tree below the fixture's base, that work done through a
 * HeldDirectory takes names as they are spelled and does not get past a symbolic link. Two
 * siblings are made for it: target, which is held, and outside, where the planted links lead, so
 * that a breach shows as a new or changed entry in outside. A test plants its entries through host
 * paths, opens the directory with target(), acts through names with backslashes and then looks at
 * the disk again through the host. A test that installs its own fault plan sets openat2_missing in
 * it again, to stay in the variant being run.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file_attributes.h"
#include "platform/files/held_directory.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Each case runs with openat2 and with the per-component O_NOFOLLOW fallback of older kernels.
class HeldDirectoryTest : public FileLayerTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        // Installed before a test opens its directory, so that opening and the later calls run in
        // the same variant.
        faults::install(plan([](faults::Plan& p) { p.openat2_missing = GetParam(); }));
        std::filesystem::create_directories(host("target"));
        std::filesystem::create_directories(host("outside"));
    }

    // Opens the directory anew at each call and hands the handle to the caller. Tests that swap
    // directories in rounds depend on this: each round holds the target that exists then.
    HeldDirectory target() const
    {
        auto held = HeldDirectory::open("D:\\TARGET");   // the user's own path: found ignoring case
        EXPECT_TRUE(held.ok());
        return std::move(held.value());
    }

    // Places a finished file, as the engine's temporary files are: named,
    // read-only on disk, reached through its handle.
    DosError place(const HeldDirectory& held, const std::string& content, const std::string& name,
                   PlacingFlush flush = PlacingFlush::Always) const
    {
        // NEW.TMP is made beside target, not in it. Whether it is still there afterwards tells
        // what happened: a rename takes it away, while a refused placing or a copy leaves it.
        write("NEW.TMP", content);
        // Opened before the chmod: mode 0400 would refuse an ordinary user a new ReadWrite open,
        // but a handle that is already open keeps its access.
        auto file = File::open("D:\\NEW.TMP", OpenMode::ReadWrite);
        EXPECT_TRUE(file.ok());
        ::chmod(host("NEW.TMP").c_str(), 0400);
        DosError placed = held.place_file(*file, name, {}, flush);
        // The code of the placing is what the caller judges, so the result of closing is dropped.
        if (file->is_open())
            static_cast<void>(file->close());
        return placed;
    }
};

TEST_P(HeldDirectoryTest, NamesBelowAreExact)
{
    write("target/Readme.txt", "mixed case");
    write("target/Dok/a.txt", "in Dok");
    auto held = target();

    EXPECT_TRUE(held.attributes_of("Readme.txt").ok());
    // The last part of a name that differs in case is a missing file; a directory part that
    // differs, as in the next line, is a missing path.
    EXPECT_EQ(held.attributes_of("README.TXT").error(), DosError::FileNotFound);
    EXPECT_EQ(held.attributes_of("dok\\a.txt").error(), DosError::PathNotFound);

    // With Dok on disk this makes a second directory dok beside it. If case were ignored, the
    // placing below would overwrite Dok/a.txt and the check on "in Dok" would fail.
    ASSERT_EQ(held.make_directories_for("dok\\a.txt"), DosError::None);
    ASSERT_EQ(place(held, "upper", "README.TXT"), DosError::None);
    ASSERT_EQ(place(held, "lower dok", "dok\\a.txt"), DosError::None);
    EXPECT_EQ(read("target/Readme.txt"), "mixed case");
    EXPECT_EQ(read("target/README.TXT"), "upper");
    EXPECT_EQ(read("target/Dok/a.txt"), "in Dok");
    EXPECT_EQ(read("target/dok/a.txt"), "lower dok");
    EXPECT_FALSE(exists("NEW.TMP"));
}

TEST_P(HeldDirectoryTest, PlacingGivesTheFileTheModeOfWhatItReplaces)
{
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The mode an ordinary new file would get: with a mask of 022, 0666 & ~022 is 0644.
    const mode_t created = 0666 & ~mask;
    write("target/kept.txt", "old");
    ::chmod(host("target/kept.txt").c_str(), 0640);
    write("outside/secret.txt", "not to be touched");
    ::chmod(host("outside/secret.txt").c_str(), 0600);
    // Two kinds of link: one leads to an existing file with mode 0600, the other to nothing.
    // Writing through the first would change secret.txt, writing through the second would create
    // outside/nothing.
    std::filesystem::create_symlink(host("outside/secret.txt"), host("target/link.txt"));
    std::filesystem::create_symlink(host("outside/nothing"), host("target/dangling.txt"));
    auto held = target();

    struct Case {
        std::string name;
        mode_t mode;
    };
    // Only a regular file under the name passes on its mode. A link counts as no file here:
    // link.txt gets the creation mode and not the 0600 of the file it leads to.
    const Case cases[] = { { "kept.txt", 0640 }, { "link.txt", created }, { "dangling.txt", created }, { "new.txt", created } };
    for (const auto& c : cases) {
        ASSERT_EQ(place(held, "content of " + c.name, c.name), DosError::None) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(host("target/" + c.name))) << c.name;
        EXPECT_EQ(read("target/" + c.name), "content of " + c.name);
        EXPECT_EQ(permissions("target/" + c.name), c.mode) << c.name;
    }
    EXPECT_EQ(read("outside/secret.txt"), "not to be touched");
    EXPECT_EQ(permissions("outside/secret.txt"), 0600u);
    EXPECT_FALSE(exists("outside/nothing"));

    std::filesystem::create_directories(host("target/dir"));
    // A directory under the name is not replaced, and the refused file keeps its temporary name.
    EXPECT_EQ(place(held, "x", "dir"), DosError::AccessDenied);
    EXPECT_TRUE(exists("NEW.TMP"));
}

// Flushed only when replacing: a free name is taken without waiting for the
// disk, whatever stands under the name (a link included) only by flushed data.
TEST_P(HeldDirectoryTest, PlacingFlushesOnlyWhatReplaces)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    write("target/kept.txt", "old");
    ::chmod(host("target/kept.txt").c_str(), 0640);
    write("outside/secret.txt", "not to be touched");
    std::filesystem::create_symlink(host("outside/secret.txt"), host("target/link.txt"));
    auto held = target();

    struct Case {
        std::string name;
        mode_t mode;
        bool flushed;
    };
    const Case cases[] = { { "kept.txt", 0640, true }, { "link.txt", 0666 & ~mask, true },
                           { "new.txt", 0666 & ~mask, false } };
    for (const auto& c : cases) {
        // Installing a plan also starts the count of flushes anew. Without it the flushes of
        // kept.txt and link.txt would still be counted at new.txt, which expects none.
        faults::install(plan([](faults::Plan& p) { p.openat2_missing = GetParam(); }));
        ASSERT_EQ(place(held, "content of " + c.name, c.name, PlacingFlush::WhenReplacing), DosError::None) << c.name;
        EXPECT_EQ(faults::disk_flushes_seen() > 0, c.flushed) << c.name;
        EXPECT_FALSE(std::filesystem::is_symlink(host("target/" + c.name))) << c.name;
        EXPECT_EQ(read("target/" + c.name), "content of " + c.name);
        EXPECT_EQ(permissions("target/" + c.name), c.mode) << c.name;
        EXPECT_FALSE(exists("NEW.TMP")) << c.name;
    }
    EXPECT_EQ(read("outside/secret.txt"), "not to be touched");

    // A disk that loses the data keeps what it was to replace.
    faults::install(plan([](faults::Plan& p) {
        p.openat2_missing = GetParam();
        // The first flush fails. As it comes before the rename, kept.txt still has the content the
        // loop above gave it, and the caller gets WriteFault.
        p.failed_flush_at = 1;
    }));
    EXPECT_EQ(place(held, "lost", "kept.txt", PlacingFlush::WhenReplacing), DosError::WriteFault);
    EXPECT_EQ(read("target/kept.txt"), "content of kept.txt");
    // Checks that the file was left behind and clears the way for the next place(), which writes
    // NEW.TMP again.
    EXPECT_TRUE(std::filesystem::remove(host("NEW.TMP")));   // left to its creator
    // Nothing stands under other.txt, so the placing succeeds although the plan with the failing
    // flush is still installed.
    EXPECT_EQ(place(held, "not flushed", "other.txt", PlacingFlush::WhenReplacing), DosError::None);
    EXPECT_EQ(read("target/other.txt"), "not flushed");
}

// The file made beside its name has none until it is placed, and takes it on the same file system.
TEST_P(HeldDirectoryTest, AnUnnamedFileBesideItsNameTakesItInPlace)
{
    auto held = target();
    // The directory has to be made first: create_unnamed_file makes none itself, as the
    // PathNotFound for missing\x.txt below shows.
    ASSERT_EQ(held.make_directories_for("sub\\new.txt"), DosError::None);
    auto file = held.create_unnamed_file("sub\\new.txt");
    ASSERT_TRUE(file.ok());
    const std::string content = "made beside";
    ASSERT_EQ(file->write({ reinterpret_cast<const std::uint8_t*>(content.data()), content.size() }),
              static_cast<std::int64_t>(content.size()));
    // The content is written, yet the directory lists nothing: the file can be reached through its
    // handle alone until place_file gives it the name.
    EXPECT_EQ(entries_in("target/sub"), 0u);
    ASSERT_EQ(held.place_file(*file, "sub\\new.txt", {}, PlacingFlush::WhenReplacing), DosError::None);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(read("target/sub/new.txt"), content);
    EXPECT_EQ(entries_in("target/sub"), 1u);

    EXPECT_EQ(held.create_unnamed_file("missing\\x.txt").error(), DosError::PathNotFound);
    // Two ways for the creation to fail: temporary files fail altogether, or the file system makes
    // no unnamed ones. The held directory reports both and does not fall back to a named file,
    // unlike create_unnamed_temp_file_beside.
    faults::install(plan([](faults::Plan& p) {
        p.openat2_missing = GetParam();
        p.temp_files_fail = true;
    }));
    EXPECT_FALSE(held.create_unnamed_file("sub\\other.txt").ok());
    faults::install(plan([](faults::Plan& p) {
        p.openat2_missing = GetParam();
        p.no_unnamed_files = true;
    }));
    EXPECT_FALSE(held.create_unnamed_file("sub\\other.txt").ok());
}

TEST_P(HeldDirectoryTest, ALinkOnTheWayDownIsNeverPassed)
{
    std::filesystem::create_symlink(host("outside"), host("target/sub"));
    auto held = target();

    // Asking about a name behind a link answers as if the way did not exist, while making
    // directories or placing there is refused with AccessDenied.
    EXPECT_EQ(held.attributes_of("sub\\x.txt").error(), DosError::PathNotFound);
    EXPECT_EQ(held.make_directories_for("sub\\deeper\\x.txt"), DosError::AccessDenied);
    EXPECT_EQ(place(held, "x", "sub\\x.txt"), DosError::AccessDenied);
    // Neither the directory deeper nor x.txt was made at the far end of the link.
    EXPECT_EQ(entries_in("outside"), 0u);
    EXPECT_TRUE(exists("NEW.TMP"));
}

TEST_P(HeldDirectoryTest, OpeningReadsOnlyARegularFileReachedWithoutALink)
{
    write("target/sub/own.txt", "own");
    write("outside/x.txt", "outside");
    std::filesystem::create_symlink(host("outside"), host("target/via"));
    std::filesystem::create_symlink(host("outside/x.txt"), host("target/link.txt"));
    // Opening a FIFO for reading normally waits until a writer comes. None comes here, so an
    // implementation that opened it in the blocking way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(host("target/fifo").c_str(), 0600), 0);
    auto held = target();

    auto own = held.open_file("sub\\own.txt");
    ASSERT_TRUE(own.ok());
    // Zeroed and longer than the content: after 3 bytes are read, the fourth is still 0 and ends
    // the string compared below.
    char bytes[8] {};
    EXPECT_EQ(own->read({ reinterpret_cast<std::uint8_t*>(bytes), sizeof bytes }), 3);
    EXPECT_EQ(std::string(bytes), "own");
    EXPECT_TRUE(own->close());

    // A link on the way gives PathNotFound, a link as the last part AccessDenied, like the FIFO.
    // Wrong case in a directory and a step up with .. are ways that do not exist, although
    // outside/x.txt is really there.
    const std::vector<std::pair<std::string, DosError>> refused {
        { "via\\x.txt", DosError::PathNotFound }, { "link.txt", DosError::AccessDenied },
        { "fifo", DosError::AccessDenied },       { "SUB\\own.txt", DosError::PathNotFound },
        { "sub\\gone.txt", DosError::FileNotFound }, { "..\\outside\\x.txt", DosError::PathNotFound },
    };
    for (const auto& [name, error] : refused)
        EXPECT_EQ(held.open_file(name).error(), error) << name;
}

TEST_P(HeldDirectoryTest, OpeningForWritingRefusesALinkAndAReadOnlyFile)
{
    write("target/own.txt", "own");
    write("target/ro.txt", "read-only");
    ::chmod(host("target/ro.txt").c_str(), 0444);
    write("outside/x.txt", "outside");
    std::filesystem::create_symlink(host("outside/x.txt"), host("target/link.txt"));
    auto held = target();

    auto own = held.open_file("own.txt", OpenMode::ReadWrite);
    ASSERT_TRUE(own.ok());
    // Three zeros go over the three bytes of "own", so the length stays 3. The expected value is
    // built with a count because a string made from a literal would end at the first zero.
    const std::uint8_t zeros[3] {};
    EXPECT_EQ(own->write(zeros), 3);
    EXPECT_TRUE(own->close());
    EXPECT_EQ(read("target/own.txt"), std::string(3, '\0'));

    for (OpenMode mode : { OpenMode::Write, OpenMode::ReadWrite }) {
        EXPECT_EQ(held.open_file("link.txt", mode).error(), DosError::AccessDenied);
        EXPECT_EQ(held.open_file("ro.txt", mode).error(), DosError::AccessDenied);
    }
    // The same file opens in the default mode, so the refusals above come from asking for write
    // access.
    EXPECT_TRUE(held.open_file("ro.txt").ok());
    EXPECT_EQ(read("outside/x.txt"), "outside");
}

TEST_P(HeldDirectoryTest, SubdirectoriesAreListedEnteredAndRemovedWithoutPassingALink)
{
    std::filesystem::create_directories(host("target/empty/deeper"));
    write("target/full/f.txt", "kept");
    write("target/file.txt", "a file");
    std::filesystem::create_directories(host("target/current"));
    std::filesystem::create_directories(host("outside/empty"));
    std::filesystem::create_directory_symlink(host("outside/empty"), host("target/link"));
    // Makes target/current the current directory of the drive, which is why its removal is refused
    // below although it is empty.
    ASSERT_EQ(change_current_directory("D:\\TARGET\\CURRENT"), DosError::None);
    auto held = target();

    // Real directories only, in sorted order: file.txt is missing from the list, and so is link,
    // although it leads to a directory.
    EXPECT_EQ(*held.subdirectory_names(), (std::vector<std::string> { "current", "empty", "full" }));
    EXPECT_EQ(held.open_directory("link").error(), DosError::PathNotFound);
    EXPECT_EQ(held.open_directory("file.txt").error(), DosError::PathNotFound);
    auto empty = held.open_directory("empty");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty->subdirectory_names(), std::vector<std::string> { "deeper" });

    // The order matters: empty is refused while it holds deeper, then deeper goes, then the same
    // call for empty succeeds. The two names that are no real directories give PathNotFound, and
    // the link stays where it is.
    const std::vector<std::pair<std::string, DosError>> cases {
        { "link", DosError::PathNotFound },   { "file.txt", DosError::PathNotFound },
        { "full", DosError::AccessDenied },   { "current", DosError::CurrentDirectory },
        { "empty", DosError::AccessDenied },  { "empty\\deeper", DosError::None },
        { "empty", DosError::None },          { "link\\x", DosError::PathNotFound },
    };
    for (const auto& [name, error] : cases)
        EXPECT_EQ(held.remove_directory(name), error) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(host("target/link")));
    EXPECT_TRUE(std::filesystem::is_directory(host("outside/empty")));
    EXPECT_EQ(read("target/full/f.txt"), "kept");
    EXPECT_FALSE(exists("target/empty"));
}

// The race of a checked way: the directories are made, then a middle one is
// swapped for a link just before the file is placed.
TEST_P(HeldDirectoryTest, ADirectorySwappedForALinkBeforePlacingStopsThePlacing)
{
    auto held = target();
    ASSERT_EQ(held.make_directories_for("a\\b\\x.txt"), DosError::None);
    faults::Plan swap = plan([this](faults::Plan& p) {
        p.openat2_missing = GetParam();
        // Runs inside place_file, after the directories were made. The real a goes to moved, and
        // outside gets its own b, so that a\b would lead somewhere if the link were followed; a
        // missing b would stop the placing for the wrong reason.
        p.before_file_placed = [this] {
            std::filesystem::rename(host("target/a"), host("moved"));
            std::filesystem::create_directories(host("outside/b"));
            std::filesystem::create_symlink(host("outside"), host("target/a"));
        };
    });
    faults::install(swap);

    EXPECT_EQ(place(held, "x", "a\\b\\x.txt"), DosError::AccessDenied);
    EXPECT_EQ(entries_in("outside/b"), 0u);
    // The file is not in the directory that was moved away either, so a handle kept from making
    // the directories was not used blindly.
    EXPECT_EQ(entries_in("moved/b"), 0u);
    EXPECT_TRUE(exists("NEW.TMP"));
}

// The directories walked for one name are kept open for the next; each must
// still stand under its name then, or the way is opened afresh.
TEST_P(HeldDirectoryTest, ADirectoryReplacedBetweenTwoNamesIsNotWalkedThroughAgain)
{
    struct Case {
        std::string swapped;   // below target/
        bool by_link;          // else by a new real directory
    };
    // Both the first and the last directory of the way are swapped, each by a link and by a real
    // directory: a check of one end alone would miss the other.
    const Case cases[] = { { "a", true }, { "a/b", true }, { "a", false }, { "a/b", false } };
    for (const auto& c : cases) {
        auto held = target();
        ASSERT_EQ(held.make_directories_for("a\\b\\one.txt"), DosError::None);
        ASSERT_EQ(place(held, "one", "a\\b\\one.txt"), DosError::None) << c.swapped;
        ASSERT_EQ(place(held, "top", "top.txt"), DosError::None) << c.swapped;   // a shorter way between

        std::filesystem::rename(host("target/" + c.swapped), host("moved"));
        if (c.by_link) {
            std::filesystem::create_directories(host("outside/b"));
            std::filesystem::create_symlink(host("outside"), host("target/" + c.swapped));
            EXPECT_EQ(held.attributes_of("a\\b\\two.txt").error(), DosError::PathNotFound) << c.swapped;
            EXPECT_EQ(held.make_directories_for("a\\b\\two.txt"), DosError::AccessDenied) << c.swapped;
            EXPECT_EQ(place(held, "two", "a\\b\\two.txt"), DosError::AccessDenied) << c.swapped;
            // Where the file would land depends on the case: with a swapped it would be
            // outside/b/two.txt, with a/b swapped outside/two.txt. So outside may hold only b, and
            // b nothing.
            EXPECT_EQ(entries_in("outside"), 1u) << c.swapped;
            EXPECT_EQ(entries_in("outside/b"), 0u) << c.swapped;
            // The refused placing left NEW.TMP with mode 0400; it goes before the next round
            // writes its own.
            std::filesystem::remove(host("NEW.TMP"));
        } else {
            // With a real directory moved away the name is simply free again: the missing part is
            // made anew and two.txt goes there, not into the directory still held open.
            ASSERT_EQ(held.make_directories_for("a\\b\\two.txt"), DosError::None) << c.swapped;
            ASSERT_EQ(place(held, "two", "a\\b\\two.txt"), DosError::None) << c.swapped;
            EXPECT_EQ(read("target/a/b/two.txt"), "two") << c.swapped;
        }
        // Counts regular files at any depth, since moved is either the old a with b in it or the
        // old b itself. Had two.txt gone through a kept handle, the count would be 2.
        std::size_t files_moved = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(host("moved")))
            files_moved += entry.is_regular_file();
        EXPECT_EQ(files_moved, 1u) << c.swapped;   // one.txt alone

        // Back to the two empty directories of SetUp. The handle of this round refers to a removed
        // directory, so the next round opens its own.
        std::filesystem::remove_all(host("target"));
        std::filesystem::remove_all(host("outside"));
        std::filesystem::remove_all(host("moved"));
        std::filesystem::create_directories(host("target"));
        std::filesystem::create_directories(host("outside"));
    }
}

TEST_P(HeldDirectoryTest, AcrossFileSystemsTheCopyGoesThroughTheDirectoryReached)
{
    write("target/sub/old.txt", "old");
    std::filesystem::create_symlink(host("outside"), host("target/sub/link.txt"));
    auto held = target();
    faults::install(plan([](faults::Plan& p) {
        p.openat2_missing = GetParam();
        // Makes the rename behave as if the two places were on different file systems, which
        // forces the placing to copy.
        p.cross_device_rename = true;
    }));

    ASSERT_EQ(place(held, "copied", "sub\\link.txt"), DosError::None);
    EXPECT_FALSE(std::filesystem::is_symlink(host("target/sub/link.txt")));
    EXPECT_EQ(read("target/sub/link.txt"), "copied");
    // old.txt and link.txt: the copy left no helper file of its own behind.
    EXPECT_EQ(entries_in("target/sub"), 2u);
    EXPECT_EQ(entries_in("outside"), 0u);
    EXPECT_TRUE(exists("NEW.TMP"));   // a copy leaves the temporary file to its creator
}

TEST_P(HeldDirectoryTest, TheIdentityOfANameBelowIsThatOfItsOwnEntry)
{
    write("target/archive.vx2", "archive");
    std::filesystem::create_symlink(host("target/archive.vx2"), host("target/link.vx2"));
    auto held = target();
    // The two arguments are looked up differently: the first name must be exact, the second path
    // is found ignoring case. So archive.vx2 matches, while the same letters in capitals name
    // nothing below target and give false.
    EXPECT_TRUE(held.holds_same_file("archive.vx2", "D:\\TARGET\\ARCHIVE.VX2"));
    // The link is compared as an entry of its own, not as the file it leads to.
    EXPECT_FALSE(held.holds_same_file("link.vx2", "D:\\TARGET\\ARCHIVE.VX2"));
    EXPECT_FALSE(held.holds_same_file("ARCHIVE.VX2", "D:\\TARGET\\ARCHIVE.VX2"));
}

// The parameter says that openat2 is missing, so true stands for the fallback.
INSTANTIATE_TEST_SUITE_P(Openat2, HeldDirectoryTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithoutOpenat2" : "WithOpenat2"; });

using HeldDirectoryOpenTest = FileLayerTest;

// Runs without the parameter, directly on the fixture. An existing file and a missing name give
// the same error, as neither is a directory to walk into.
TEST_F(HeldDirectoryOpenTest, AHeldDirectoryMustBeADirectory)
{
    write("file.txt", "x");
    EXPECT_EQ(HeldDirectory::open("D:\\FILE.TXT").error(), DosError::PathNotFound);
    EXPECT_EQ(HeldDirectory::open("D:\\MISSING").error(), DosError::PathNotFound);
}

}
