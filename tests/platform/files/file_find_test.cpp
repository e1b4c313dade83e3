/*
 * Checks directory searches: which entries a mask lets through, in what order, how a search ends
 * or fails, and how DOS wildcards match names. A search begins with first, which also delivers the
 * first entry, and goes on with next until the result is no longer None. The listing tests share
 * one prepared directory with plain, read-only, hidden and linked entries. The pattern test calls
 * the matcher alone and needs no files.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"

#include <unistd.h>

using namespace platform;

namespace {

// Adds a "list" directory with one entry for each case the searches must tell apart, including a
// link to a file, one to a directory and one to nothing.
class FileFindTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        // Must run first, as it creates the directory that the following lines write into.
        FileLayerTest::SetUp();
        write("list/plain.txt", "12345");
        write("list/locked.txt", "x");
        std::filesystem::permissions(host("list/locked.txt"), std::filesystem::perms(0444));
        write("list/.hidden", "");
        std::filesystem::create_directories(host("list/sub"));
        std::filesystem::create_directories(host("list/.hiddendir"));
        ::symlink("plain.txt", host("list/link").c_str());
        ::symlink("nowhere/at/all", host("list/dangling").c_str());
        ::symlink("sub", host("list/dirlink").c_str());
    }

    // Runs a whole search and keeps names and attributes in the order delivered. Any result but
    // None ends the loop, so a search that fails at once gives an empty list, just like one
    // without matches.
    std::vector<std::pair<std::string, int>> found(const std::string& pattern, std::uint8_t mask)
    {
        std::vector<std::pair<std::string, int>> entries;
        FileFind find;
        FindEntry entry;
        for (auto result = find.first(pattern, mask, entry); result == DosError::None; result = find.next(entry))
            entries.emplace_back(entry.name, entry.attributes);
        return entries;
    }
};

TEST_F(FileFindTest, TheAttributeMaskDecidesWhichEntriesAreFound)
{
    using Entries = std::vector<std::pair<std::string, int>>;
    // These appear under every mask tested. The links carry plain archive (0x20), even the one to
    // a directory, and locked.txt adds read-only (0x21).
    const Entries files { { "dangling", 0x20 }, { "dirlink", 0x20 }, { "link", 0x20 }, { "locked.txt", 0x21 }, { "plain.txt", 0x20 } };
    // Merges extra entries into the list in the order a search must deliver: "." and ".." first,
    // then the others by name.
    auto with = [](Entries entries, Entries more) {
        entries.insert(entries.end(), more.begin(), more.end());
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
            return std::make_pair(rank(a.first), a.first) < std::make_pair(rank(b.first), b.first);
        });
        return entries;
    };
    struct Case {
        std::uint8_t mask;
        Entries expected;
    };
    // Hidden (0x02) and directory (0x10) entries appear only if the mask asks for them, whereas
    // read-only and archive bits change nothing. The entry .hiddendir has both bits (0x12), so
    // neither 0x02 nor 0x10 alone finds it, but 0x16 does.
    const Case cases[] = {
        { 0x00, files },
        { 0x01 | 0x20, files },
        { 0x05, files },
        { 0x02, with(files, { { ".hidden", 0x22 } }) },
        { 0x10, with(files, { { ".", 0x10 }, { "..", 0x10 }, { "sub", 0x10 } }) },
        { 0x16, with(files, { { ".", 0x10 }, { "..", 0x10 }, { ".hidden", 0x22 }, { ".hiddendir", 0x12 }, { "sub", 0x10 } }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(found("D:\\list\\*.*", c.mask), c.expected) << "mask " << int(c.mask);
}

TEST_F(FileFindTest, LinksAreListedAsThemselvesAndNeverEntered)
{
    FileFind find;
    FindEntry entry;
    ASSERT_EQ(find.first("D:\\LIST\\DANGLING", 0x16, entry), DosError::None);
    // A link's size is the length of its target text: 14 here and 9 for "link", while plain.txt
    // itself holds 5 bytes. The numbers differ so that following a link would show.
    EXPECT_EQ(entry.size, std::string("nowhere/at/all").size());
    ASSERT_EQ(find.first("D:\\list\\link", 0, entry), DosError::None);
    EXPECT_EQ(entry.size, std::string("plain.txt").size());
    ASSERT_EQ(find.first("D:\\list\\plain.txt", 0, entry), DosError::None);
    EXPECT_EQ(entry.size, 5u);

    // A link can be listed but not used as a directory in a path, although "sub" behind it exists.
    EXPECT_EQ(find.first("D:\\list\\dirlink\\*.*", 0x16, entry), DosError::PathNotFound);
    EXPECT_EQ(get_file_attributes("D:\\list\\dirlink").value(), attribute::archive);
    EXPECT_TRUE(is_symbolic_link("D:\\list\\dangling"));
    EXPECT_FALSE(is_symbolic_link("D:\\list\\plain.txt"));
}

TEST_F(FileFindTest, EndsAndFailuresOfASearch)
{
    FileFind find;
    FindEntry entry;
    // Asking for the next entry before any search has begun counts as the end of a search.
    EXPECT_EQ(find.next(entry), DosError::NoMoreFiles);
    // No match in an existing directory is FileNotFound; a directory that is missing, or is really
    // a file, is PathNotFound.
    EXPECT_EQ(find.first("D:\\list\\*.none", 0x16, entry), DosError::FileNotFound);
    EXPECT_EQ(find.first("D:\\nothere\\*.*", 0x16, entry), DosError::PathNotFound);
    EXPECT_EQ(find.first("D:\\list\\plain.txt\\*.*", 0x16, entry), DosError::PathNotFound);

    ASSERT_EQ(find.first("D:\\list\\P*.TXT", 0, entry), DosError::None);
    EXPECT_EQ(entry.name, "plain.txt");
    EXPECT_EQ(find.next(entry), DosError::NoMoreFiles);
    // The end is lasting: asking again gives the same answer.
    EXPECT_EQ(find.next(entry), DosError::NoMoreFiles);

    // The drive's root has no "." and "..".
    auto root = found("D:\\*.*", 0x10);
    // Guards the front() call below, which needs at least one entry.
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root.front().first, ".");
}

TEST(DosPattern, MatchesAsDosDoesIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        { "*.*", "README", true },
        { "*", "x.y", true },
        { "*.TXT", "a.txt", true },
        { "*.TXT", "a.txt.bak", false },
        { "*.TXT", "a.txt2", false },
        { "A?C", "abc", true },
        { "A?C", "ac", false },
        { "A?C", "abbc", false },
        { "FILE????.TXT", "file1.txt", true },
        { "FILE????.TXT", "file12345.txt", false },
        { "*.", "README", true },
        { "*.", "a.txt", false },
        { "NAME.*", "name", true },
        { "NAME.*", "name.x", true },
        { "NAME.*", "names", false },
        { "\x8E*", "\x84rger", true },   // code page 850 "Ä*" finds "ärger"
        { "READ.ME", "read.me", true },
        { "READ.ME", "read.mex", false },
        { ".", ".", true },
        { "*.*", "..", true },
        { "X*", "..", false },
        { "*.TXT", ".", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dos_pattern_matches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

}
