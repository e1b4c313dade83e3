/*
 * Checks the queries for one file, the change of directory and the selection of a single file,
 * using DOS paths on drives C and D that are mapped to directories in a temporary tree. Tests
 * create files through host paths and then ask for them by their DOS names. The drive table,
 * operation state and selection list are shared by the whole process, so the fixture sets the
 * first two up before each test and clears the state and the list afterwards.
 */
#include "state/file_entry.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/selection_list.h"

#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ShellFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorlex-shell-XXXXXX";
        // mkdtemp writes the chosen suffix into its argument, so pattern has to be a writable
        // array and not a pointer to a literal.
        root = mkdtemp(pattern);
        fs::create_directories(root / "c" / "SUB");
        fs::create_directories(root / "d" / "DIR");
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed },
                                    { 'D', (root / "d").string(), platform::DriveType::Fixed } });
        state::reset_operation_state();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Only one test creates RO.TXT; the error_code overload keeps its absence in the others
        // from throwing.
        fs::permissions(root / "c" / "RO.TXT", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root);
        state::reset_operation_state();
        state::free_selection_list();
    }
    fs::path root;
};

TEST_F(ShellFiles, QueryFindsHiddenReadOnlyAndDirectoryEntries)
{
    std::ofstream(root / "c" / ".hidden") << "12345";
    std::ofstream(root / "c" / "RO.TXT") << "abc";
    fs::permissions(root / "c" / "RO.TXT", fs::perms::owner_write, fs::perm_options::remove);
    struct Case {
        const char* name;
        std::uint8_t attribute;
        std::uint64_t size;
    };
    const Case cases[] = {
        { "C:\\.hidden", platform::attribute::hidden, 5 },
        { "C:\\RO.TXT", platform::attribute::read_only, 3 },
        { "C:\\SUB", platform::attribute::directory, 0 },
    };
    for (const auto& c : cases) {
        state::FileEntry entry;
        EXPECT_EQ(state::query_file_entry(c.name, entry), 0) << c.name;
        // A bit test rather than equality, because an entry may carry further attributes.
        EXPECT_TRUE(entry.attributes & c.attribute) << c.name;
        if (!(c.attribute & platform::attribute::directory)) {
            EXPECT_EQ(entry.size, c.size) << c.name;
        }
    }
    state::FileEntry entry;
    EXPECT_NE(state::query_file_entry("C:\\NONE.TXT", entry), 0);
}

TEST_F(ShellFiles, ChangeDirectoryTakesDriveAndDropsTheTrailingBackslash)
{
    EXPECT_EQ(state::change_directory("D:\\DIR\\"), 0);
    // Drives are numbered from zero, A being 0, so C is 2 and D is 3.
    EXPECT_EQ(platform::current_drive(), 3);
    EXPECT_EQ(*platform::current_directory(3), "D:\\DIR");
    EXPECT_EQ(state::change_directory("D:\\"), 0);
    EXPECT_EQ(*platform::current_directory(3), "D:\\");
    EXPECT_EQ(state::change_directory("C:\\NONE\\"), 1);
    EXPECT_EQ(platform::current_drive(), 2);   // the drive change stays
}

TEST_F(ShellFiles, SingleFileSelectionHoldsTheFullPathInTheDosCharacterSet)
{
    std::ofstream(root / "c" / "SUB" / "\xC3\xA4rger.txt") << "x";   // "ärger.txt" on the host
    // The selection below uses a bare file name, so the current directory supplies the C:\SUB part
    // of the expected path.
    ASSERT_EQ(platform::change_current_directory("C:\\SUB"), platform::DosError::None);
    auto& state = state::operation_state();
    state.input_path = "\x84rger.txt";   // OEM "ä"
    state.selection_total = 1;
    EXPECT_EQ(state::select_single_file(), 1);
    ASSERT_NE(state::selection_list(), nullptr);
    EXPECT_EQ(state::selection_list()->front().name, "C:\\SUB\\\x84rger.txt");
    EXPECT_EQ(state::selection_list()->front().size, 1u);

    state::set_message_dialogs(nullptr);
    state.input_path = "NONE.TXT";
    EXPECT_EQ(state::select_single_file(), 0);
}

}
