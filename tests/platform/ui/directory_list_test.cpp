/*
 * Checks the filling of list boxes with the contents of a directory, and the way back from a
 * selected line to a piece of a path. Temporary directories stand in for the drives D: and E:, so
 * real names are matched under DOS paths. dlg_dir_list takes the path as input and output: it
 * enters the directory part, leaves the pattern in the string and fills the list. The current
 * drive and directory outlast a call, so the steps inside a test build on each other and cannot be
 * reordered.
 */
#include "platform/files/drives.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/controls/list_box.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

const char* const listing_template = R"(
dialog 9401
caption "Verzeichnis"
size 200 120
style popup caption
control 300 LISTBOX  4  4 90 90 "" sort notify extended border
control 301 LISTBOX 98  4 90 90 "" sort notify border
control 227 STATIC   4 100 190 10 "" left
end
)";

constexpr std::uint16_t files = listing::read_only | listing::archive;
// With exclusive set, the plain files stay out of the listing; the first test expects just
// directories and drives from this combination.
constexpr std::uint16_t directories_and_drives = listing::directory | listing::drives | listing::exclusive;

// Drive D: holds two files, a hidden one and two directories; E: is empty.
class DirectoryListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X in place, so it needs a writable string,
        // and base may be taken from it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlex-listing-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        std::filesystem::create_directories(base / "d" / "Daten");
        std::filesystem::create_directories(base / "d" / "Bilder");
        std::filesystem::create_directories(base / "e");
        for (const char* name : {"d/Brief.txt", "d/archiv.vx2", "d/.versteckt", "d/Daten/a.txt", "d/Daten/b.doc"})
            std::ofstream(base / name) << "x";
        // The directories must exist before they are mapped. The tests then count on D:, the first
        // entry, being the current drive, at its root.
        platform::set_drive_table({{'D', (base / "d").string(), platform::DriveType::Fixed},
                                   {'E', (base / "e").string(), platform::DriveType::Fixed}});
        auto errors = load_dialog_templates({listing_template});
        ASSERT_TRUE(errors.empty());
        dialog = create_dialog(9401, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
        ASSERT_TRUE(dialog);
    }
    void TearDown() override
    {
        // The drives are unmapped before the directories behind them are deleted, and the next
        // test starts from its own table.
        platform::set_drive_table({});
        std::filesystem::remove_all(base);
    }

    std::vector<std::string> lines(int id) { return harness.list_lines(dialog, id); }
    std::string current() { return *platform::current_directory(platform::current_drive()); }

    std::filesystem::path base;
    WindowHandle dialog;
    UiHarness harness;
};

}

TEST_F(DirectoryListTest, ListsFilesOrDirectoriesAndDrivesWithThePathShown)
{
    // The pattern names no directory, so the current one is listed and the string comes back as it
    // was.
    std::string path = "*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 300, 227, files));
    EXPECT_EQ(lines(300), (std::vector<std::string>{"archiv.vx2", "Brief.txt"})) << "no directories, no hidden files";
    EXPECT_EQ(path, "*.*");
    EXPECT_EQ(harness.text(dialog, 227), "D:\\");

    path = "*.*";
    // A 0 in place of the control for the path means that none is shown. Under "*.*" names without
    // a dot, such as Daten, appear too.
    ASSERT_TRUE(dlg_dir_list(dialog, path, 301, 0, directories_and_drives));
    EXPECT_EQ(lines(301), (std::vector<std::string>{"[Bilder]", "[Daten]", "[-d-]", "[-e-]"})) << "no parent at a root";

    // Case is ignored twice here: "daten" enters Daten, and "*.TXT" finds a.txt. b.doc does not
    // match.
    path = "daten\\*.TXT";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 300, 227, files));
    EXPECT_EQ(path, "*.TXT") << "only the pattern is left";
    EXPECT_EQ(current(), "D:\\Daten");
    EXPECT_EQ(harness.text(dialog, 227), "D:\\Daten");
    EXPECT_EQ(lines(300), std::vector<std::string>{"a.txt"});

    // Still in D:\Daten from the call before. It has no subdirectories, so the parent and the two
    // drives are the whole list.
    path = "*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 301, 0, directories_and_drives));
    EXPECT_EQ(lines(301), (std::vector<std::string>{"[..]", "[-d-]", "[-e-]"}));
}

TEST_F(DirectoryListTest, AWrongPathChangesNothing)
{
    std::string path = "*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 300, 227, files));
    // A missing directory, a drive that is not in the table, and a file used as a directory. The
    // path has to be checked before the list is emptied or the directory changed, or the two lines
    // from the first call would be lost.
    for (const char* wrong : {"NICHTDA\\*.*", "Q:*.*", "Brief.txt\\*.*"}) {
        path = wrong;
        EXPECT_FALSE(dlg_dir_list(dialog, path, 300, 227, files)) << wrong;
        EXPECT_EQ(path, wrong);
        EXPECT_EQ(current(), "D:\\");
        EXPECT_EQ(lines(300).size(), 2u);
    }
    path = "Daten";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 300, 0, files)) << "a directory named without a pattern is entered";
    EXPECT_EQ(path, "*.*");
    EXPECT_EQ(lines(300), (std::vector<std::string>{"a.txt", "b.doc"}));
}

TEST_F(DirectoryListTest, TheSelectedEntryBecomesAPathPart)
{
    std::string path = "Daten\\*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 301, 0, directories_and_drives));
    // Daten is current by now, so this fills list 300 with a.txt and b.doc, the lines that the
    // cases below click.
    path = "*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 300, 0, files));

    std::string text = "unchanged";
    EXPECT_FALSE(dlg_dir_select(dialog, text, 301)) << "nothing selected";
    EXPECT_EQ(text, "unchanged");

    struct Case {
        int list;
        int line;
        const char* text;
        bool is_directory;
    };
    // List 301 holds "[..]", "[-d-]" and "[-e-]". The brackets and dashes are taken off, and the
    // result can be put straight before a pattern: "..\" or "E:". A file gives its bare name and
    // false.
    const Case cases[] = {
        {301, 0, "..\\", true},
        {301, 2, "E:", true},
        {300, 1, "b.doc", false},
    };
    for (const Case& c : cases) {
        harness.click_list_line(dialog, c.list, c.line);
        EXPECT_EQ(dlg_dir_select(dialog, text, c.list), c.is_directory);
        EXPECT_EQ(text, c.text);
    }

    // Going where the selection leads: up, then to the other drive.
    list_set_current_selection(get_dlg_item(dialog, 301), 0);
    dlg_dir_select(dialog, text, 301);
    // Gives "..\*.*", which leads from D:\Daten back to the root.
    path = text + "*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 301, 227, directories_and_drives));
    EXPECT_EQ(harness.text(dialog, 227), "D:\\");
    path = "E:*.*";
    ASSERT_TRUE(dlg_dir_list(dialog, path, 301, 227, directories_and_drives));
    // Drives are numbered from A as 0, so E: is 4.
    EXPECT_EQ(platform::current_drive(), 'E' - 'A');
    EXPECT_EQ(harness.text(dialog, 227), "E:\\");
}
