/*
 * Checks that the help file's name replaces the program's name behind the last backslash or colon,
 * and that a question mark takes its place when the path and its closing zero exceed the buffer.
 */
#include "state/help_file_path.h"

#include <gtest/gtest.h>

#include <string>

TEST(HelpFilePath, TheHelpFileBesideTheProgramOrAQuestionMarkWhenItsNameDoesNotFit)
{
    struct Case {
        std::string program;
        std::size_t buffer_size;
        std::string expected;
    };
    // 3 + 240 + 1 = 244 characters, one more than the next directory, so the two lie on either
    // side of the limit.
    const std::string directory_244 = "C:\\" + std::string(240, 'D') + "\\";
    const std::string directory_243 = "C:\\" + std::string(239, 'D') + "\\";
    const Case cases[] = {
        { "C:\\VORLEX\\VORLEX20.EXE", 256, "C:\\VORLEX\\VORLEX2G.HLP" },
        { "A:VORLEX20.EXE", 256, "A:VORLEX2G.HLP" },
        { "VORLEX20.EXE", 256, "VORLEX2G.HLP" },
        { directory_244 + "V.EXE", 256, directory_244 + "?" },              // 244 + 12 leaves no room for the zero
        { directory_243 + "V.EXE", 256, directory_243 + "VORLEX2G.HLP" },   // 243 + 12 < 256
        { "C:\\VORLEX\\VORLEX20.EXE", 22, "C:\\VORLEX\\?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(state::help_file_path_for(c.program, c.buffer_size), c.expected);
    }
}
