/*
 * Checks that values from an INI file in the fixture's Windows directory govern extracting and
 * wiping, and that the runs add no other file there.
 */
#include "tests/cli/console_fixture.h"

#include <fcntl.h>

namespace {

namespace fs = std::filesystem;

using ConsoleSettings = ConsoleTest;

TEST_F(ConsoleSettings, TheSettingsFileGivesTheDefaultsAndNoAssociationIsWritten)
{
    write(base() / "windir" / "VORLEX20.INI", "[VORLEX20]\nDO=2\nCD=0\n");
    write(work() / "sub" / "f.txt", "archived");
    ASSERT_EQ(run({ "add", "-r", "x.vx2", "sub" }), 0) << terminal.errors;
    fs::create_directory(work() / "out");
    ASSERT_EQ(run({ "extract", "-C", "out", "x.vx2" }), 0) << terminal.errors;
    EXPECT_EQ(read(work() / "out" / "f.txt"), "archived");   // CD off: no directories

    // The descriptor keeps the data reachable after the wipe removes the name, so the byte read
    // through it tells plain deletion from overwriting.
    int held = ::open((work() / "out" / "f.txt").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(run({ "wipe", "out/f.txt" }, {}), 0) << terminal.errors;
    char first = 0;
    EXPECT_EQ(pread(held, &first, 1, 0), 1);
    EXPECT_EQ(first, 'a');   // DO on: only deleted
    ::close(held);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base() / "windir"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> { "VORLEX20.INI" });
}

}
