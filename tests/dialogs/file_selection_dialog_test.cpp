/*
 * Drives the file selection dialog through lists, buttons and keys, and checks both what it shows
 * and what it leaves in the shared state. A dialog test passes run a handler that does the whole
 * session and must end it with OK or Cancel; results are copied into locals and compared after the
 * dialog has closed. OK turns the chosen lines into the selection list, with start directory,
 * total and mode, while Cancel leaves the earlier selection usable. Chosen lines are text that
 * carries name, size and full path, and the last test checks that format alone.
 */
#include "dialogs/file_selection_dialog.h"

#include "dialogs/file_selection_dialog_controls.h"
#include "platform/text_and_time/clock.h"
#include "platform/ui/internal/help_viewer.h"
#include "platform/ui/window_system.h"
#include "state/help_file_path.h"
#include "state/file_entry.h"
#include "state/list_line.h"
#include "state/selection_list.h"
#include "tests/dialogs/dialog_fixture.h"

#include <algorithm>
#include <functional>

using namespace dialog_test;
namespace id = dialogs::file_selection_id;

namespace {

const std::string list_full_notice = ansi("Zu viele Dateien für die Speicherkapazität dieser Listbox !");

class FixedClock : public platform::Clock {
public:
    std::int64_t unix_now() const override { return 0; }
    // 01:02:03 and 45 hundredths is 372345; the dialog's clock must drop the 45.
    std::uint32_t hundredths_of_day() const override { return ((1 * 60 + 2) * 60 + 3) * 100 + 45; }
};

class FileSelectionTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it maps drive C:, without which neither the directory nor the
        // change to it would work.
        DialogFixture::SetUp();
        std::filesystem::create_directories(host("DATEN"));
        ASSERT_EQ(state::change_directory("C:\\DATEN"), 0);
        state::free_selection_list();
    }
    void TearDown() override
    {
        state::free_selection_list();
        // A test's FixedClock is a local variable, so its pointer must not stay registered for the
        // next test.
        platform::set_clock(nullptr);
        DialogFixture::TearDown();
    }

    void file(const std::string& relative, std::size_t size)
    {
        write("DATEN/" + relative, std::string(size, 'x'));
    }

    // If the text is not in the list, the failure is recorded and the index one past the last line
    // comes back; the test goes on.
    static int line_of(UiHarness& h, WindowHandle dialog, int list, const std::string& text)
    {
        auto lines = h.list_lines(dialog, list);
        auto found = std::find(lines.begin(), lines.end(), text);
        EXPECT_NE(found, lines.end()) << text;
        return static_cast<int>(found - lines.begin());
    }

    static std::vector<std::string> chosen_paths(UiHarness& h, WindowHandle dialog)
    {
        std::vector<std::string> paths;
        for (const std::string& line : h.list_lines(dialog, id::chosen))
            paths.push_back(state::line_path(line));
        return paths;
    }

    // Marks every file of the list and adds them.
    static void choose_all_files(UiHarness& h, WindowHandle dialog)
    {
        h.click(dialog, id::mark_all);
        h.click(dialog, id::update);
    }

    // The directory is marked first, then the walk is armed, and the update carries it out. Since
    // a walk disarms itself, each call arms it anew.
    static void walk_into(UiHarness& h, WindowHandle dialog, const std::string& directory)
    {
        h.click_list_line(dialog, id::directories, line_of(h, dialog, id::directories, directory));
        h.click(dialog, id::arm_recursive);
        h.click(dialog, id::update);
    }

    // Opens the dialog; `act` runs while it is open and ends it.
    int run(const std::function<void(UiHarness&, WindowHandle)>& act)
    {
        // The handler must be in place before the call, which returns once it has ended the
        // dialog: 0 after OK, 1 after Cancel.
        harness.expect_dialog(id::template_number, act);
        return dialogs::run_file_selection_dialog({}, mask);
    }

    // Both input and output: the dialog starts with this pattern and writes back to it, so tests
    // read it after run.
    std::string mask = "*.*";
};

}

TEST_F(FileSelectionTest, StartsInTheCurrentDirectoryWithNothingChosen)
{
    file("A.TXT", 10);
    std::filesystem::create_directories(host("DATEN/SUB"));
    FixedClock clock;
    platform::set_clock(&clock);
    std::vector<std::string> files;
    std::vector<std::string> directories;
    // The starting values of the two flags and of summary differ from what is expected, so a
    // handler that never ran cannot pass.
    bool start_enabled = true;
    bool mark_enabled = false;
    std::string start;
    std::string shown_mask;
    std::string summary = "?";
    std::string time;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        files = h.list_lines(dialog, id::files);
        directories = h.list_lines(dialog, id::directories);
        start_enabled = h.is_enabled(dialog, id::set_start_directory);
        mark_enabled = h.is_enabled(dialog, id::mark_all);
        start = h.text(dialog, id::start_directory);
        shown_mask = h.text(dialog, id::mask);
        summary = h.text(dialog, id::summary);
        time = h.text(dialog, id::clock);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(files, std::vector<std::string> { "A.TXT" });
    EXPECT_EQ(directories, (std::vector<std::string> { "[..]", "[SUB]", "[-c-]" }));
    EXPECT_FALSE(start_enabled);
    EXPECT_TRUE(mark_enabled);
    EXPECT_EQ(start, "C:\\DATEN");
    EXPECT_EQ(shown_mask, "*.*");
    EXPECT_EQ(summary, "");
    EXPECT_EQ(time, "01:02:03");
    expect_no_failures();
}

TEST_F(FileSelectionTest, TwoUpdatesOfTheSameMarkedFilesAddThemOnce)
{
    file("A.TXT", 1500);
    file("B.TXT", 700);
    std::vector<std::string> after_first;
    std::vector<std::string> after_second;
    std::string summary;
    run([&](UiHarness& h, WindowHandle dialog) {
        h.click_list_line(dialog, id::files, 0);
        h.click_list_line(dialog, id::files, 1, { .shift = false, .control = true });
        h.click(dialog, id::update);
        after_first = chosen_paths(h, dialog);
        // Both files are already chosen, so the second update must add nothing to list or total:
        // 1500 + 700 = 2200 bytes, shown as 2 KByte.
        h.click(dialog, id::update);
        after_second = chosen_paths(h, dialog);
        summary = h.text(dialog, id::summary);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(after_first, (std::vector<std::string> { "C:\\DATEN\\A.TXT", "C:\\DATEN\\B.TXT" }));
    EXPECT_EQ(after_second, after_first);
    EXPECT_EQ(summary, "2 Dateien,     2 KByte");
    expect_no_failures();
}

TEST_F(FileSelectionTest, ARecursiveUpdateOfSevenHundredFilesStopsAt651WithTheNotice)
{
    // Odd numbers go into the subdirectory X, so the walk has to descend to reach the limit at
    // all: each directory holds only 350 files. At 1024 bytes a file, the KByte total equals the
    // count.
    for (int i = 0; i < 700; ++i)
        file("VIELE/" + std::string(i % 2 ? "X/" : "") + "F" + std::to_string(1000 + i) + ".DAT", 1024);
    std::string notice;
    int count = 0;
    std::string summary;
    bool update_enabled = true;
    run([&](UiHarness& h, WindowHandle dialog) {
        // The notice opens while the update inside walk_into is running, so its handler is
        // registered first. 49 of the 700 files are left out.
        expect_message(&notice);
        walk_into(h, dialog, "[VIELE]");
        count = static_cast<int>(h.list_lines(dialog, id::chosen).size());
        summary = h.text(dialog, id::summary);
        update_enabled = h.is_enabled(dialog, id::update);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(notice, list_full_notice);
    EXPECT_EQ(count, 651);
    EXPECT_EQ(summary, "651 Dateien,     651 KByte");
    EXPECT_FALSE(update_enabled) << "the walk disarms itself";
    expect_no_failures();
}

// With MD set to 1, "*.*" also matches README; with 0 the pattern needs a real dot in the name.
TEST_F(FileSelectionTest, WithMdTheRecursivePatternStarDotStarFindsFilesWithoutExtension)
{
    file("SUB/README", 3);
    file("SUB/notes.txt", 4);
    struct Case {
        int md;
        std::vector<std::string> chosen;
    };
    const Case cases[] = {
        { 1, { "C:\\DATEN\\SUB\\README", "C:\\DATEN\\SUB\\notes.txt" } },
        { 0, { "C:\\DATEN\\SUB\\notes.txt" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("MD " + std::to_string(c.md));
        ASSERT_EQ(state::change_directory("C:\\DATEN"), 0);
        state::settings().MD = c.md;
        std::vector<std::string> chosen;
        run([&](UiHarness& h, WindowHandle dialog) {
            walk_into(h, dialog, "[SUB]");
            chosen = chosen_paths(h, dialog);
            h.click(dialog, id::cancel);
        });
        // Sorted because the order of the walk is not under test; by byte value README comes
        // before notes.txt.
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, c.chosen);
    }
    expect_no_failures();
}

TEST_F(FileSelectionTest, LeavingTheStartDirectoryDropsTheChosenFilesUntilANewStart)
{
    file("A.TXT", 5);
    write("ANDERS.TXT", "x");
    std::vector<std::string> chosen_before;
    std::vector<std::string> chosen_after;
    std::string start_after;
    std::vector<bool> choosing_enabled;
    bool start_enabled = false;
    std::string notice;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        choose_all_files(h, dialog);
        chosen_before = chosen_paths(h, dialog);
        h.double_click_list_line(dialog, id::directories, 0);    // "[..]"
        chosen_after = chosen_paths(h, dialog);
        start_after = h.text(dialog, id::start_directory);
        for (int button : { id::mark_all, id::unmark_all, id::update, id::arm_recursive, id::remove_all })
            choosing_enabled.push_back(h.is_enabled(dialog, button));
        start_enabled = h.is_enabled(dialog, id::set_start_directory);
        // Without a start directory OK only shows this message and leaves the dialog open, which
        // is why the handler can go on.
        expect_message(&notice);
        h.click(dialog, id::ok);
        // The parent directory becomes the start; its files can be chosen again.
        h.click(dialog, id::set_start_directory);
        choose_all_files(h, dialog);
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(chosen_before, std::vector<std::string> { "C:\\DATEN\\A.TXT" });
    EXPECT_TRUE(chosen_after.empty());
    EXPECT_EQ(start_after, "");
    EXPECT_EQ(choosing_enabled, std::vector<bool>(5, false));
    EXPECT_TRUE(start_enabled);
    EXPECT_EQ(notice, ansi("Sie müssen vor der Chiffrierung ein gültiges StartDirectory auswählen !. "
                           "Betätigen Sie Abbruch um den Dialog abzubrechen !"));
    EXPECT_EQ(result, 0);
    const state::OperationState& state = state::operation_state();
    EXPECT_EQ(state.start_directory, "C:\\");
    ASSERT_NE(state::selection_list(), nullptr);
    // Only ANDERS.TXT is left: A.TXT was dropped on leaving, and marking all files does not take
    // in the directory DATEN.
    ASSERT_EQ(state::selection_list()->size(), 1u);
    EXPECT_EQ(state::selection_list()->front().name, "C:\\ANDERS.TXT");
    expect_no_failures();
}

TEST_F(FileSelectionTest, RemovingTheMarkedSecondAndFifthLinesRemovesExactlyThem)
{
    for (int i = 1; i <= 6; ++i)
        file("F" + std::to_string(i) + ".TXT", 1024 * i);
    std::vector<std::string> left;
    std::string summary;
    run([&](UiHarness& h, WindowHandle dialog) {
        choose_all_files(h, dialog);
        // Line numbers count from 0, so 1 and 4 are F2 and F5. If removing the first shifted the
        // second, F6 would go instead of F5. The sizes run from 1 to 6 KByte, so the total left is
        // 21 - 2 - 5 = 14.
        h.click_list_line(dialog, id::chosen, 1);
        h.click_list_line(dialog, id::chosen, 4, { .shift = false, .control = true });
        h.click(dialog, id::remove_marked);
        left = chosen_paths(h, dialog);
        summary = h.text(dialog, id::summary);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(left, (std::vector<std::string> { "C:\\DATEN\\F1.TXT", "C:\\DATEN\\F3.TXT", "C:\\DATEN\\F4.TXT",
                                                "C:\\DATEN\\F6.TXT" }));
    EXPECT_EQ(summary, "4 Dateien,     14 KByte");
    expect_no_failures();
}

TEST_F(FileSelectionTest, OkMakesTheChosenFilesTheSelection)
{
    file("A.TXT", 10);
    file("SUB/B.TXT", 20);
    mask = "*.TXT";
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        choose_all_files(h, dialog);
        // The walk adds to the files already chosen: 10 + 20 bytes give the total of 30.
        walk_into(h, dialog, "[SUB]");
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(result, 0);
    const state::OperationState& state = state::operation_state();
    EXPECT_TRUE(state.selection_mode);
    EXPECT_EQ(state.selection_total, 30u);
    EXPECT_EQ(state.start_directory, "C:\\DATEN\\");
    // OK resets the pattern to "*.*", whereas Cancel keeps the one last applied.
    EXPECT_EQ(mask, "*.*");
    ASSERT_NE(state::selection_list(), nullptr);
    std::vector<std::string> names;
    for (const auto& entry : *state::selection_list())
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string> { "C:\\DATEN\\A.TXT", "C:\\DATEN\\SUB\\B.TXT" }));
    expect_no_failures();
}

TEST_F(FileSelectionTest, OkWithNothingChosenLeavesSelectionModeOff)
{
    file("A.TXT", 10);
    // OK still returns 0; an empty choice shows in the unset mode and the null list, so callers
    // cannot go by the result alone.
    int result = run([](UiHarness& h, WindowHandle dialog) { h.click(dialog, id::ok); });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(state::operation_state().selection_mode);
    EXPECT_EQ(state::selection_list(), nullptr);
    expect_no_failures();
}

TEST_F(FileSelectionTest, CancelAfterChoosingKeepsTheOldSelectionUsable)
{
    file("A.TXT", 10);
    state::OperationState& state = state::operation_state();
    state::create_selection_list(1)->front() = { "C:\\ALT\\X.TXT", 5 };
    state.selection_mode = true;
    state.start_directory = "C:\\ALT\\";
    state.selection_total = 0;    // Select Files starts from nothing
    mask = "*.TXT";
    int result = run([](UiHarness& h, WindowHandle dialog) {
        choose_all_files(h, dialog);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(result, 1);
    ASSERT_NE(state::selection_list(), nullptr);
    ASSERT_EQ(state::selection_list()->size(), 1u);
    EXPECT_EQ(state::selection_list()->front().name, "C:\\ALT\\X.TXT");
    EXPECT_EQ(state.start_directory, "C:\\ALT\\");
    // The total was set to 0 before the dialog, so 5 shows that Cancel takes it again from the old
    // entry's size.
    EXPECT_EQ(state.selection_total, 5u);
    EXPECT_TRUE(state.selection_mode);
    expect_no_failures();
}

TEST_F(FileSelectionTest, TheMaskKeepsTheNamesItMatchesAndEnterInItClosesNothing)
{
    for (const char* name : { "main.c", "main.h", "main.cpp", "Zeta.c" })
        file(name, 1);
    std::vector<std::string> after_mask;
    std::vector<std::string> after_negated;
    run([&](UiHarness& h, WindowHandle dialog) {
        set_dlg_item_text(dialog, id::mask, "*.[ch]");
        // Types no characters, so the pattern stays as set; Enter then goes to the mask field. The
        // clicks that follow need the dialog still open.
        h.type(dialog, id::mask, "");
        h.press_key(key::enter);
        h.click(dialog, id::apply_mask);
        after_mask = h.list_lines(dialog, id::files);
        set_dlg_item_text(dialog, id::mask, "[^a-m]*");
        h.click(dialog, id::apply_mask);
        after_negated = h.list_lines(dialog, id::files);
        h.click(dialog, id::cancel);
    });
    // The pattern wants a single c or h after the dot, so main.cpp falls out. Zeta.c comes last
    // although 'Z' is below 'm' by byte value.
    EXPECT_EQ(after_mask, (std::vector<std::string> { "main.c", "main.h", "Zeta.c" }));
    // The class [^a-m] rejects a first letter from a to m, which rules out the names starting with
    // main.
    EXPECT_EQ(after_negated, std::vector<std::string> { "Zeta.c" });
    EXPECT_EQ(mask, "[^a-m]*") << "Cancel leaves the pattern last applied";
    expect_no_failures();
}

TEST_F(FileSelectionTest, EnterOnADirectoryOpensItAndEnterOnAChosenLineShowsTheFile)
{
    file("SUB/B.TXT", 20);
    std::string opened;
    std::vector<std::string> files;
    std::string information;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        h.click_list_line(dialog, id::directories, line_of(h, dialog, id::directories, "[SUB]"));
        h.press_key(key::enter);
        files = h.list_lines(dialog, id::files);
        choose_all_files(h, dialog);
        // Registered inside the outer handler because the second dialog opens on top of the first,
        // during the Enter key below. 1 as the final result shows that neither Enter acted as OK
        // on the selection dialog.
        h.expect_dialog(10, [&information](UiHarness& inner, WindowHandle shown) {
            information = inner.text(shown, 225);
            inner.click(shown, 1);
        });
        h.click_list_line(dialog, id::chosen, 0);
        h.press_key(key::enter);
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(files, std::vector<std::string> { "B.TXT" });
    EXPECT_EQ(information, "C:\\DATEN\\SUB\\B.TXT");
    EXPECT_EQ(state::operation_state().info_path, "C:\\DATEN\\SUB\\B.TXT");
    expect_no_failures();
}

TEST_F(FileSelectionTest, TheHelpLineNamesTheControlUnderThePointer)
{
    struct Case {
        int control;
        const char* text;
    };
    const Case cases[] = {
        { id::mask, "Regulärer Ausdruck als Dateimaske" },
        { id::arm_recursive, "Dateien im markierten Verzeichnis rekursiv auswählen" },
        { id::set_start_directory, "Start Verzeichnis für Auswahl setzen" },
        { id::apply_mask, "Aktualisierung der Dateiliste entsprechend Maske" },
        { id::chosen, "Liste der ausgewählten Dateien" },
        { id::help_line, "Betätigen Sie die Taste F1 um weitere Hilfe zu erhalten !" },
        { id::clock, "Betätigen Sie die Taste F1 um weitere Hilfe zu erhalten !" },
    };
    std::vector<std::string> shown;
    run([&](UiHarness& h, WindowHandle dialog) {
        for (const Case& c : cases) {
            // The message is sent directly with the control's handle, as if the pointer were over
            // it, and the help line can be read at once. The last two cases have no text of their
            // own and get the F1 hint.
            send_message(dialog, MessageId::SetCursor, get_dlg_item(dialog, c.control).value, 0);
            shown.push_back(h.text(dialog, id::help_line));
        }
        h.click(dialog, id::cancel);
    });
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], ansi(cases[i].text)) << "control " << cases[i].control;
    expect_no_failures();
}

TEST_F(FileSelectionTest, HeldF1AndTheHelpButtonOpenTheSelectionTopic)
{
    state::build_help_file_path();
    std::vector<bool> shown;
    run([&](UiHarness& h, WindowHandle dialog) {
        h.pump_for(120);
        shown.push_back(platform::ui::help_viewer_view().has_value());
        // The key stays down while messages are pumped, and the first check has shown that pumping
        // alone opens nothing.
        h.hold_key(key::f1);
        h.pump_for(120);
        h.release_key(key::f1);
        shown.push_back(platform::ui::help_viewer_view().has_value());
        // Closed between the two ways of opening, so the last check cannot find the viewer left
        // from F1.
        platform::ui::close_help_viewer();
        h.click(dialog, id::help);
        shown.push_back(platform::ui::help_viewer_view().has_value());
        platform::ui::close_help_viewer();
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(shown, (std::vector<bool> { false, true, true }));
    expect_no_failures();
}

TEST(ChosenFileLine, RelativeShortenedNameTheSizeAtItsColumnAndTheFullPath)
{
    struct Case {
        const char* full_path;
        std::uint64_t size;
        const char* shown;
    };
    // These cover a name with spaces and a number that must not be taken for the size, an umlaut
    // byte converted from the OEM to the ANSI code page, a size above 32 bits, and a file outside
    // the start directory, which keeps its full path. The long relative path has 42 characters,
    // one more than the column holds; with ZWEI replaced by ".." it has 40.
    const Case cases[] = {
        { "C:\\DATEN\\A.TXT", 10, "A.TXT" },
        { "C:\\DATEN\\MY 2 FILES.TXT", 77, "MY 2 FILES.TXT" },
        { "C:\\DATEN\\\x8E" "RGER.TXT", 5, "\xC4RGER.TXT" },
        { "C:\\DATEN\\GROSS.BIN", 5'000'000'000ULL, "GROSS.BIN" },
        { "C:\\DATEN\\EINS\\ZWEI\\DREI\\VIER\\FUENF\\SECHS\\SIEBEN.TXT", 1,
          "EINS\\..\\DREI\\VIER\\FUENF\\SECHS\\SIEBEN.TXT" },
        { "C:\\WOANDERS\\X.TXT", 2, "C:\\WOANDERS\\X.TXT" },
    };
    for (const Case& c : cases) {
        std::string line = dialogs::chosen_file_line(c.full_path, "C:\\DATEN\\", c.size);
        SCOPED_TRACE(line);
        std::string shown(c.shown);
        // The name fills 41 columns and a space follows; the 40-character path above gets one
        // blank of padding and then that space. A shown text longer than 41 would make the
        // subtraction wrap around.
        EXPECT_EQ(line.substr(0, 42), shown + std::string(41 - shown.size(), ' ') + " ");
        EXPECT_EQ(state::line_size(line), static_cast<std::int64_t>(c.size));
        EXPECT_EQ(state::line_path(line), c.full_path);
    }
}
