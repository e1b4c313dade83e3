/*
 * Drives the encrypt and wipe dialogs, which both move files between an upper list of offered
 * files and a lower list of chosen ones. choose() writes the files to disk and fills the selection
 * list and operation state that the dialogs start from. run() registers a handler and opens the
 * dialog; the handler clicks and reads controls until it closes the dialog with button 1 for OK or
 * 2 for Cancel. The tests then look at the result, the selection list, the total and the settings.
 */
#include "dialogs/encrypt_dialog.h"
#include "dialogs/encrypt_dialog_controls.h"
#include "dialogs/two_list_chooser.h"
#include "dialogs/wipe_dialog.h"
#include "dialogs/wipe_dialog_controls.h"
#include "platform/ui/internal/help_viewer.h"
#include "state/help_file_path.h"
#include "state/list_line.h"
#include "state/selection_list.h"
#include "tests/dialogs/dialog_fixture.h"

#include <algorithm>
#include <functional>

using namespace dialog_test;
namespace encrypt_id = dialogs::encrypt_dialog_id;
namespace wipe_id = dialogs::wipe_dialog_id;
using dialogs::chooser_id::move_all_down;
using dialogs::chooser_id::move_all_up;
using dialogs::chooser_id::move_marked_down;
using dialogs::chooser_id::move_marked_up;
using dialogs::chooser_id::summary;

namespace {

struct ChosenFile {
    std::string relative;   // below C:\START, "\" between directories
    std::string content;
};

// The encrypt and wipe dialogs over a selection list of files below C:\START,
// as the file selection dialog leaves it.
class ChooserDialogsTest : public DialogFixture {
protected:
    // Each file exists twice: on disk below the host's START directory and as an entry with its
    // DOS path. UNTER\EINS.TXT is written as START/UNTER/EINS.TXT and listed as
    // C:\START\UNTER\EINS.TXT.
    void choose(const std::vector<ChosenFile>& files)
    {
        state::SelectionList* list = state::create_selection_list(files.size());
        ASSERT_NE(list, nullptr);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string host_name = "START/" + files[i].relative;
            std::replace(host_name.begin(), host_name.end(), '\\', '/');
            write(host_name, files[i].content);
            (*list)[i] = { "C:\\START\\" + files[i].relative, files[i].content.size() };
            total += files[i].content.size();
        }
        state::OperationState& state = state::operation_state();
        state.selection_mode = true;
        state.selection_total = total;
        state.start_directory = "C:\\START\\";
        state.output_name = "C:\\AUS\\POST.vx2";
    }

    // Runs the dialog; `act` works in it while it is open. Returns the dialog's result.
    int run(int template_number, const std::function<void(UiHarness&, WindowHandle)>& act)
    {
        // The handler must be in place before the dialog opens, since the run functions return
        // only when it is closed. An OK that is accepted gives 0; a wipe with nothing chosen gives
        // 1.
        harness.expect_dialog(template_number, act);
        return template_number == encrypt_id::template_number ? dialogs::run_encrypt_dialog({})
                                                              : dialogs::run_wipe_dialog({});
    }

    std::vector<std::string> selected_names() const
    {
        std::vector<std::string> names;
        for (const state::SelectionEntry& entry : *state::selection_list())
            names.push_back(entry.name);
        return names;
    }

    void TearDown() override
    {
        // The list lives in global state and would otherwise outlast the test that made it.
        state::free_selection_list();
        DialogFixture::TearDown();
    }
};

// The name fills the first 46 characters of a line, padded with blanks. The search runs back from
// index 45 to the last character that is not a blank: A.TXT ends at index 4, so 5 characters are
// taken. A column of blanks gives npos, which plus 1 is 0 and yields an empty name.
std::vector<std::string> shown_names(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& line : lines)
        names.push_back(line.substr(0, line.find_last_not_of(' ', 45) + 1));
    return names;
}

}

TEST_F(ChooserDialogsTest, LinesShowRelativeNamesInTheEncryptDialogAndFullPathsInTheWipeDialog)
{
    choose({ { "ZWEI.TXT", "22" }, { "UNTER\\EINS.TXT", "1" } });
    for (int template_number : { encrypt_id::template_number, wipe_id::template_number }) {
        SCOPED_TRACE(template_number);
        std::vector<std::string> lines;
        run(template_number, [&lines](UiHarness& h, WindowHandle dialog) {
            lines = h.list_lines(dialog, 303);
            h.click(dialog, 2);
        });
        ASSERT_EQ(lines.size(), 2u);
        bool relative = template_number == encrypt_id::template_number;
        // Sorted by the names shown; each line carries the full path after its tab.
        EXPECT_EQ(lines[0], std::string(relative ? "UNTER\\EINS.TXT" : "C:\\START\\UNTER\\EINS.TXT")
                                .append(relative ? 46 - 14 : 46 - 23, ' ')
                            + "        1    \tC:\\START\\UNTER\\EINS.TXT");
        EXPECT_EQ(state::line_path(lines[1]), "C:\\START\\ZWEI.TXT");
        EXPECT_EQ(state::line_size(lines[1]), 2);
    }
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, EncryptDialogShowsTheStartDirectoryShortenedAndTheOutput)
{
    choose({ { "EINS.TXT", "1" } });
    state::operation_state().start_directory = "C:\\START\\EIN\\SEHR\\LANGES\\VERZEICHNIS\\";
    std::string start;
    std::string output;
    run(encrypt_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        start = h.text(dialog, encrypt_id::start_directory);
        output = h.text(dialog, encrypt_id::output_name);
        h.click(dialog, 2);
    });
    // The drive and the last directory stay; START, EIN, SEHR and LANGES each become two dots.
    EXPECT_EQ(start, "C:\\..\\..\\..\\..\\VERZEICHNIS\\");
    EXPECT_EQ(output, "C:\\AUS\\POST.vx2");
}

TEST_F(ChooserDialogsTest, MovesKeepTheSortOrderAndTheButtonsFollowWhatCanMove)
{
    choose({ { "A.TXT", "a" }, { "B.TXT", "bb" }, { "C.TXT", "ccc" }, { "D.TXT", "dddd" } });
    std::vector<std::string> initial;
    run(encrypt_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        auto upper = [&] { return shown_names(h.list_lines(dialog, encrypt_id::offered_files)); };
        auto lower = [&] { return shown_names(h.list_lines(dialog, encrypt_id::chosen_files)); };
        // One digit per button, in the order marked down, all down, all up, marked up. "0100"
        // means that only the whole upper list can move, as nothing is marked and the lower list
        // is empty.
        auto enabled = [&] {
            std::string buttons;
            for (int id : { move_marked_down, move_all_down, move_all_up, move_marked_up })
                buttons += h.is_enabled(dialog, id) ? '1' : '0';
            return buttons;
        };
        initial = h.list_lines(dialog, encrypt_id::offered_files);
        EXPECT_EQ(enabled(), "0100");

        // Entries 1 and 3 (B and D) marked and moved down: exactly those leave.
        h.click_list_line(dialog, encrypt_id::offered_files, 1);
        h.click_list_line(dialog, encrypt_id::offered_files, 3, { .control = true });
        EXPECT_EQ(enabled(), "1100");
        h.click(dialog, move_marked_down);
        EXPECT_EQ(upper(), (std::vector<std::string>{ "A.TXT", "C.TXT" }));
        EXPECT_EQ(lower(), (std::vector<std::string>{ "B.TXT", "D.TXT" }));
        // The move leaves no line marked, so both buttons for marked lines are off again, while
        // both lists have lines for the other two.
        EXPECT_EQ(enabled(), "0110");
        EXPECT_EQ(h.text(dialog, summary), "2 Dateien,     0 KByte");

        // C joins them in its place, not at the end.
        h.click_list_line(dialog, encrypt_id::offered_files, 1);
        h.click(dialog, move_marked_down);
        EXPECT_EQ(lower(), (std::vector<std::string>{ "B.TXT", "C.TXT", "D.TXT" }));
        h.click_list_line(dialog, encrypt_id::chosen_files, 0);
        EXPECT_EQ(enabled(), "0111");
        h.click(dialog, move_marked_up);
        EXPECT_EQ(upper(), (std::vector<std::string>{ "A.TXT", "B.TXT" }));
        EXPECT_EQ(h.text(dialog, summary), "2 Dateien,     0 KByte");

        h.click(dialog, move_all_down);
        EXPECT_EQ(upper(), std::vector<std::string>{});
        EXPECT_EQ(enabled(), "0010");
        EXPECT_EQ(h.text(dialog, summary), "4 Dateien,     0 KByte");
        h.click(dialog, move_all_up);
        // Whole lines are compared here, so sizes and paths must have survived the moves too.
        EXPECT_EQ(h.list_lines(dialog, encrypt_id::offered_files), initial);
        EXPECT_EQ(enabled(), "0100");
        // The singular form, with two blanks in place of the plural ending, also serves for 0.
        EXPECT_EQ(h.text(dialog, summary), "0 Datei  ,     0 KByte");
        h.click(dialog, 2);
    });
    EXPECT_EQ(initial.size(), 4u);
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, SummaryCountsFilesAndWholeKilobytesOfTheSizeColumn)
{
    struct Case {
        const char* name;
        std::vector<std::uint64_t> sizes;
        const char* shown;
    };
    const std::uint64_t five_gib = 5ULL << 30;
    // Sizes are added before dividing: 1000 and 48 are 0 KByte each, but 1048 bytes together give
    // 1. 5 GiB is 5242880 KByte, and 1024 bytes more make 5242881.
    const Case cases[] = {
        { "one file of 1023 bytes", { 1023 }, "1 Datei  ,     0 KByte" },
        { "one file of 1024 bytes", { 1024 }, "1 Datei  ,     1 KByte" },
        { "two files", { 1000, 48 }, "2 Dateien,     1 KByte" },
        { "a size past 32 bits", { five_gib, 1024 }, "2 Dateien,     5242881 KByte" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Names with blanks and digits of their own: the size is read from its column.
        state::SelectionList* list = state::create_selection_list(each.sizes.size());
        // These entries get no files on disk; the dialog is closed with Cancel, and the summary
        // works from the listed sizes.
        for (std::size_t i = 0; i < each.sizes.size(); ++i)
            (*list)[i] = { "C:\\START\\BRIEF " + std::to_string(i) + " 77 .TXT", each.sizes[i] };
        state::operation_state().start_directory = "C:\\START\\";
        std::string shown;
        run(encrypt_id::template_number, [&shown](UiHarness& h, WindowHandle dialog) {
            h.click(dialog, move_all_down);
            shown = h.text(dialog, summary);
            h.click(dialog, 2);
        });
        EXPECT_EQ(shown, each.shown);
    }
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, OkWithNothingChosenKeepsTheListAndGivesNoTotal)
{
    choose({ { "EINS.TXT", "1" }, { "ZWEI.TXT", "22" } });
    // For the encrypt dialog an OK without files still returns 0; the total of 0 is what tells
    // that nothing was chosen.
    EXPECT_EQ(run(encrypt_id::template_number, [](UiHarness& h, WindowHandle dialog) { h.click(dialog, 1); }), 0);
    EXPECT_EQ(state::operation_state().selection_total, 0u);
    EXPECT_EQ(selected_names(), (std::vector<std::string>{ "C:\\START\\EINS.TXT", "C:\\START\\ZWEI.TXT" }));

    // The wipe dialog ends as Cancel does, and RD stays.
    state::operation_state().selection_total = 3;
    // RD starts as 1, so the click below unchecks the box; that it is still 1 afterwards shows the
    // change was dropped.
    state::settings().RD = 1;
    EXPECT_EQ(run(wipe_id::template_number, [](UiHarness& h, WindowHandle dialog) {
                  h.click(dialog, wipe_id::remove_empty_directories);
                  h.click(dialog, 1);
              }),
              1);
    EXPECT_EQ(state::operation_state().selection_total, 3u);
    EXPECT_EQ(state::settings().RD, 1);
    EXPECT_EQ(selected_names().size(), 2u);
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, OkTakesTheChosenFilesWithTheirSizeOnDiskAndLeavesOutAFileThatWentAway)
{
    for (int template_number : { encrypt_id::template_number, wipe_id::template_number }) {
        SCOPED_TRACE(template_number);
        // Set up again in each round, because OK replaces the list and the handler changes the
        // files.
        choose({ { "ALT.TXT", "alt" }, { "GEHT.TXT", "geht weg" }, { "UNTER\\WACHST.TXT", "w" }, { "BLEIBT.TXT", "b" } });
        int lower = template_number == encrypt_id::template_number ? encrypt_id::chosen_files : wipe_id::chosen_files;
        int result = run(template_number, [&](UiHarness& h, WindowHandle dialog) {
            h.click(dialog, move_all_down);
            // BLEIBT.TXT goes back up; the others are chosen, then one grows and one is deleted.
            std::vector<std::string> names = shown_names(h.list_lines(dialog, lower));
            // The wipe dialog shows full paths, so the name is matched by its end to fit both
            // dialogs.
            auto bleibt = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with("BLEIBT.TXT"); });
            h.click_list_line(dialog, lower, static_cast<int>(bleibt - names.begin()));
            h.click(dialog, move_marked_up);
            write("START/UNTER/WACHST.TXT", std::string(5000, 'w'));
            std::filesystem::remove(host("START/GEHT.TXT"));
            h.click(dialog, 1);
        });
        EXPECT_EQ(result, 0);
        const state::SelectionList& list = *state::selection_list();
        // Three files were chosen, and the list keeps three entries although one file is gone: the
        // one after it moves up and the last is cleared.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].name, "C:\\START\\ALT.TXT");
        EXPECT_EQ(list[0].size, 3u);
        EXPECT_EQ(list[1].name, "C:\\START\\UNTER\\WACHST.TXT");
        EXPECT_EQ(list[1].size, 5000u) << "the size at OK, not the one shown";
        EXPECT_EQ(list[2].name, "") << "the deleted file leaves an empty entry at the end";
        EXPECT_EQ(list[2].size, 0u);
        // 3 bytes of ALT.TXT and 5000 of the grown file.
        EXPECT_EQ(state::operation_state().selection_total, 5003u);
    }
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, TheWipeDialogsCheckBoxSetsRdForThisRunOnlyWhenOkTakesFiles)
{
    choose({ { "EINS.TXT", "1" } });
    struct Case {
        const char* name;
        int button;
        int rd_after;
    };
    // Cancel comes first, since it leaves the list and the files as they were for the OK round.
    const Case cases[] = { { "Cancel", 2, 1 }, { "OK", 1, 0 } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        state::settings().RD = 1;
        int checked = -1;
        run(wipe_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
            checked = h.check_state(dialog, wipe_id::remove_empty_directories);
            // A file must be chosen, or OK would end like Cancel and RD would not change.
            h.click(dialog, move_all_down);
            h.click(dialog, wipe_id::remove_empty_directories);
            h.click(dialog, each.button);
        });
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(state::settings().RD, each.rd_after);
    }
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, WithoutASelectionListBothDialogsEndAtOnce)
{
    state::free_selection_list();
    EXPECT_EQ(dialogs::run_encrypt_dialog({}), 1);
    EXPECT_EQ(dialogs::run_wipe_dialog({}), 1);
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, DoubleClickOnALineShowsTheFileInformationOfItsFullPath)
{
    choose({ { "UNTER\\EINS.TXT", "eins" } });
    for (int template_number : { encrypt_id::template_number, wipe_id::template_number }) {
        SCOPED_TRACE(template_number);
        // Cleared so that the second round cannot pass on the path left by the first.
        state::operation_state().info_path.clear();
        std::string shown_path;
        run(template_number, [&shown_path](UiHarness& h, WindowHandle dialog) {
            // The information dialog opens over the chooser from within the double click, so its
            // handler is registered inside the outer one and closes it before the chooser goes on.
            h.expect_dialog(10, [&shown_path](UiHarness& inner, WindowHandle information) {
                shown_path = inner.text(information, 225);
                inner.click(information, 1);
            });
            h.double_click_list_line(dialog, 303, 0);
            h.click(dialog, 2);
        });
        EXPECT_EQ(state::operation_state().info_path, "C:\\START\\UNTER\\EINS.TXT");
        EXPECT_EQ(shown_path, "C:\\START\\UNTER\\EINS.TXT");
    }
    expect_no_failures();
}

TEST_F(ChooserDialogsTest, HelpButtonAndHeldF1OpenEachDialogsOwnTopic)
{
    // The help file lies beside the test program, on a drive of its own.
    platform::set_drive_table({ { 'C', host("").string(), platform::DriveType::Fixed },
                                { 'D', "/", platform::DriveType::Fixed } });
    // Comes after the drive table, since the help file is reached through drive D, which maps the
    // host's root.
    state::build_help_file_path();
    choose({ { "EINS.TXT", "1" } });
    struct Case {
        int template_number;
        const char* topic;
    };
    const Case cases[] = { { encrypt_id::template_number, "Dateien chiffrieren" },
                           { wipe_id::template_number, "Dateien vernichten" } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.topic);
        std::string by_button;
        std::string by_key;
        run(each.template_number, [&](UiHarness& h, WindowHandle dialog) {
            h.click(dialog, 998);
            // With no viewer open the title stays empty and the comparison below fails.
            if (auto view = platform::ui::help_viewer_view())
                by_button = view->page.title;
            // Closed before the key is tried, or by_key could read the page the button opened.
            platform::ui::close_help_viewer();
            h.hold_key(key::f1);
            // Messages are pumped while F1 is still down, as the dialog has to notice the held
            // key.
            h.pump_for(150);
            h.release_key(key::f1);
            if (auto view = platform::ui::help_viewer_view())
                by_key = view->page.title;
            platform::ui::close_help_viewer();
            h.click(dialog, 2);
        });
        EXPECT_EQ(by_button, each.topic);
        EXPECT_EQ(by_key, each.topic);
    }
    expect_no_failures();
}
