/*
 * Checks state::shorten_path with a table of paths, limits and expected results, in which leading
 * directories give way to ".." until the text is short enough or no directory is left.
 */
#include "state/shorten_path.h"

#include <gtest/gtest.h>

namespace {

struct ShortenCase {
    const char* path;
    std::size_t limit;
    const char* expected;
};

TEST(ShortenPath, ReplacesDirectoriesFromTheLeftAndKeepsTheFileName)
{
    // The full path has 21 characters, one replacement leaves 19 and two leave 17, so limit 20
    // stops at 19.
    const ShortenCase cases[] = {
        { "C:\\DIR1\\DIR2\\FILE.TXT", 21, "C:\\DIR1\\DIR2\\FILE.TXT" },   // fits exactly
        { "C:\\DIR1\\DIR2\\FILE.TXT", 20, "C:\\..\\DIR2\\FILE.TXT" },
        { "C:\\DIR1\\DIR2\\FILE.TXT", 19, "C:\\..\\..\\FILE.TXT" },      // 19 is not less than 19
        { "C:\\DIR1\\DIR2\\FILE.TXT", 15, "C:\\..\\..\\FILE.TXT" },
        { "C:\\DIR1\\DIR2\\FILE.TXT", 3, "C:\\..\\..\\FILE.TXT" },       // the file name is never cut
        { "\\DIR1\\DIR2\\FILE.TXT", 12, "\\..\\..\\FILE.TXT" },          // empty first component
        { "AVERYLONGFILENAME.TXT", 5, "AVERYLONGFILENAME.TXT" },          // no backslash
        { "C:\\AVERYLONGFILENAME.TXT", 5, "C:\\AVERYLONGFILENAME.TXT" },
        { "SUB\\FILE.TXT", 35, "SUB\\FILE.TXT" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(state::shorten_path(c.path, c.limit), c.expected) << c.path << " / " << c.limit;
}

}
