#include "state/list_line.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* line;
    std::int64_t size;
    const char* path;
};

TEST(ListLine, ReadsSizeAndPathOfEveryLineKind)
{
    const LineCase cases[] = {
        // file lines of the encrypt and wipe dialogs
        { "SUB\\FILE.TXT                                       1234    \tC:\\DATA\\SUB\\FILE.TXT", 1234,
          "C:\\DATA\\SUB\\FILE.TXT" },
        { "A.TXT       0    \tC:\\A.TXT", 0, "C:\\A.TXT" },
        // member line of the decrypt dialog
        { "SUB\\FILE.TXT                             300 00FF -DES-   \tSUB\\FILE.TXT", 300, "SUB\\FILE.TXT" },
        // names holding blanks and digits must not be taken for the size
        { "MY 2 FILES.TXT      77    \tC:\\MY 2 FILES.TXT", 77, "C:\\MY 2 FILES.TXT" },
        { "OLD 1999.TXT                                  12345678 ABCD -SRT-   \tOLD 1999.TXT", 12345678,
          "OLD 1999.TXT" },
        // lines of no known layout: the number behind the first blank, else 0
        { "X -42 rest", -42, "" },
        { "NOBLANK", 0, "" },
        { "X    abc\tpath\twith tab", 0, "path\twith tab" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(state::line_size(c.line), c.size) << c.line;
        EXPECT_EQ(state::line_path(c.line), c.path) << c.line;
    }
}

}
