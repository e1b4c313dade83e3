/*
 * Runs walk_directory over small trees written to disk and checks the returned count, the
 * collected paths and the tally. The fixture writes each file below the scratch drive's root,
 * which the walk sees as C:\. The walk hands its finds to ChosenVector, an in-memory ChosenFiles
 * that can also be told to refuse entries. Every test gets a fresh fixture, but list and tally
 * carry over between walks inside one test, so a test that needs separate results makes its own
 * second object.
 */
#include "state/directory_walk.h"

#include "tests/support/scratch_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using state::walk_directory;
using state::WalkRules;
using state::WalkTally;

class ChosenVector : public state::ChosenFiles {
public:
    std::size_t count() const override { return files.size(); }
    bool holds(std::string_view full_path) const override
    {
        for (const auto& file : files) {
            // The comparison is exact, byte for byte, so two paths that differ only in case count
            // as different files.
            if (file.first == full_path)
                return true;
        }
        return false;
    }
    bool add(std::string_view full_path, std::uint64_t size) override
    {
        // The check comes before the insertion, so refuse_from is the number of entries accepted:
        // with 1, the first add succeeds and the second returns false.
        if (files.size() == refuse_from)
            return false;
        files.emplace_back(std::string(full_path), size);
        return true;
    }
    std::vector<std::string> paths() const
    {
        std::vector<std::string> result;
        for (const auto& file : files)
            result.push_back(file.first);
        return result;
    }

    std::vector<std::pair<std::string, std::uint64_t>> files;
    // The default is the largest size_t, a size the vector cannot reach, so nothing is refused
    // unless a test lowers it.
    std::size_t refuse_from = static_cast<std::size_t>(-1);
};

class DirectoryWalk : public ::testing::Test {
protected:
    void file(const std::string& relative, std::size_t size = 1)
    {
        ScratchDrive::write(drive.root() / relative, std::string(size, 'x'));
    }
    WalkRules rules(const char* mask, bool md = false, bool check_duplicates = false)
    {
        return WalkRules { mask, md, check_duplicates };
    }

    ScratchDrive drive;
    ChosenVector chosen;
    WalkTally tally;
};

TEST_F(DirectoryWalk, FilesBeforeSubdirectoriesDepthFirstInNameOrder)
{
    file("T/b.txt", 20);
    file("T/a.txt", 10);
    file("T/B/y.txt", 3);
    file("T/A/x.txt", 1);
    file("T/A/C/z.txt", 2);
    file("T/A/skip.doc", 5);

    EXPECT_EQ(walk_directory("C:\\T", rules("*.TXT"), chosen, tally), 5);

    EXPECT_EQ(chosen.paths(), (std::vector<std::string> { "C:\\T\\a.txt", "C:\\T\\b.txt", "C:\\T\\A\\x.txt",
                                                          "C:\\T\\A\\C\\z.txt", "C:\\T\\B\\y.txt" }));
    // 10 + 20 + 1 + 2 + 3 = 36; the 5 bytes of skip.doc, which the mask leaves out, are missing
    // from the sum.
    EXPECT_EQ(tally.added_bytes, 36u);
    EXPECT_FALSE(tally.list_full);
}

TEST_F(DirectoryWalk, DuplicatesAreTheSamePathExactlyNotTheSameNameIgnoringCase)
{
    file("T/Readme.txt", 7);
    file("T/README.txt", 7);

    EXPECT_EQ(walk_directory("C:\\T", rules("*"), chosen, tally), 2);
    ASSERT_EQ(chosen.paths(), (std::vector<std::string> { "C:\\T\\README.txt", "C:\\T\\Readme.txt" }));

    // A tally starting at zero shows what the second walk alone adds; the result still counts
    // files that are already in the list.
    WalkTally second;
    EXPECT_EQ(walk_directory("C:\\T", rules("*", false, true), chosen, second), 2) << "both found again";
    EXPECT_EQ(chosen.files.size(), 2u) << "and neither added twice";
    EXPECT_EQ(second.added_bytes, 0u);
}

TEST_F(DirectoryWalk, StopsWithTheListFullAt651Entries)
{
    // Numbers from 1000 up all have four digits, so name order equals number order. A receives 350
    // files, so the limit is reached in B, after 301 more, which shows that the count runs on
    // across directories.
    for (int i = 0; i < 700; ++i)
        file("T/" + std::string(i < 350 ? "A/" : "B/") + "f" + std::to_string(1000 + i) + ".dat", 2);

    long result = walk_directory("C:\\T", rules("*.DAT"), chosen, tally);

    EXPECT_EQ(result, -652) << "the file that found the list full is counted, not added";
    EXPECT_EQ(chosen.files.size(), 651u);
    EXPECT_TRUE(tally.list_full);
    EXPECT_EQ(tally.added_bytes, 651u * 2);
}

TEST_F(DirectoryWalk, ARefusedEntryStopsTheWalk)
{
    file("T/a.txt");
    file("T/b.txt");
    file("T/S/c.txt");
    chosen.refuse_from = 1;

    // a.txt is added, b.txt is refused but still counted, and the sign marks the early stop.
    // S/c.txt is not reached. list_full stays false, which tells a refusal by the list from the
    // walk's own limit.
    EXPECT_EQ(walk_directory("C:\\T", rules("*"), chosen, tally), -2);
    EXPECT_EQ(chosen.paths(), std::vector<std::string> { "C:\\T\\a.txt" });
    EXPECT_FALSE(tally.list_full);
}

TEST_F(DirectoryWalk, MdMatchesANameWithoutExtensionAsEndingInADotButListsItAsOnDisk)
{
    file("T/README");
    file("T/notes.txt");

    EXPECT_EQ(walk_directory("C:\\T", rules("*.*", true), chosen, tally), 2);
    EXPECT_EQ(chosen.paths(), (std::vector<std::string> { "C:\\T\\README", "C:\\T\\notes.txt" }));

    // A new list keeps the README found by the first walk out of this comparison.
    ChosenVector without_md;
    EXPECT_EQ(walk_directory("C:\\T", rules("*.*", false), without_md, tally), 1);
    EXPECT_EQ(without_md.paths(), std::vector<std::string> { "C:\\T\\notes.txt" });
}

TEST_F(DirectoryWalk, NamesMatchIgnoringCaseInTheDosSet)
{
    file("T/\xC3\x84rger.txt");    // "Ärger.txt"; in the DOS set "Ä" is 0x8E, "ä" 0x84
    file("T/other.txt");

    EXPECT_EQ(walk_directory("C:\\T", rules("\x84RGER.*"), chosen, tally), 1);
    // The two UTF-8 bytes on disk become the single DOS byte 0x8E, and the capital letter stays
    // although the mask was written with the small one.
    EXPECT_EQ(chosen.paths(), std::vector<std::string> { "C:\\T\\\x8Erger.txt" });
}

TEST_F(DirectoryWalk, NeverFollowsALinkAndFindsNoHiddenName)
{
    file("T/kept.txt");
    file("T/.hidden.txt");
    file("T/.git/config.txt");
    file("T/S/inner.txt");
    fs::path outside = drive.outside();
    ScratchDrive::write(outside / "secret.txt", "s");
    fs::create_symlink(outside / "secret.txt", drive.root() / "T" / "link.txt");
    fs::create_directory_symlink(outside, drive.root() / "T" / "away");
    // This link leads back to a directory above it, so a walk that followed it would go round
    // through T and S again and again.
    fs::create_directory_symlink(drive.root() / "T", drive.root() / "T" / "S" / "loop");

    EXPECT_EQ(walk_directory("C:\\T", rules("*"), chosen, tally), 2);
    EXPECT_EQ(chosen.paths(), (std::vector<std::string> { "C:\\T\\kept.txt", "C:\\T\\S\\inner.txt" }));
}

TEST_F(DirectoryWalk, AStartThatIsALinkOrMissingFindsNothing)
{
    file("T/a.txt");
    // The target holds a.txt, so a result of 0 shows that the link itself was not entered.
    fs::create_directory_symlink(drive.root() / "T", drive.root() / "L");

    EXPECT_EQ(walk_directory("C:\\L", rules("*"), chosen, tally), 0);
    EXPECT_EQ(walk_directory("C:\\NONE", rules("*"), chosen, tally), 0);
    EXPECT_TRUE(chosen.files.empty());
}

TEST_F(DirectoryWalk, FromADriveRootThePathsHaveOneSeparator)
{
    file("a.txt");

    EXPECT_EQ(walk_directory("C:\\", rules("*"), chosen, tally), 1);
    EXPECT_EQ(chosen.paths(), std::vector<std::string> { "C:\\a.txt" });
}

}
