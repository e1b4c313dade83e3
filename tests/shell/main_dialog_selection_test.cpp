/*
 * Drives the Encrypt and Wipe buttons of the main dialog while a selection list is active, with
 * the real choosing dialogs plugged into the opener table. The helper writes files below C:\START
 * and fills the global selection list and operation state by hand. A test then queues its answers
 * for the dialogs it expects and clicks; the whole operation runs inside that click, so the checks
 * can follow directly. Results are read from the scratch drive, from the archive's member names
 * and from the harness's record of opened dialogs.
 */
#include "tests/shell/main_window_fixture.h"

#include "dialogs/encrypt_dialog.h"
#include "dialogs/encrypt_dialog_controls.h"
#include "dialogs/two_list_chooser.h"
#include "dialogs/wipe_dialog.h"
#include "dialogs/wipe_dialog_controls.h"

#include <algorithm>
#include <functional>

using namespace main_window_test;

namespace {

// Kept in the Windows character set, the one in which the harness returns dialog texts, so
// EXPECT_EQ can compare byte by byte.
const std::string file_too_large = ansi("Fehler: Die Datei ist zu groß für das Archivformat (höchstens 4 GByte) !");

// Lists one level only, and subdirectories appear beside files. An exact comparison therefore also
// proves which directories are gone.
std::vector<std::string> names_in(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; without the sort a comparison with a literal list
    // could fail at random.
    std::sort(names.begin(), names.end());
    return names;
}

// Encrypt and Wipe of a selection list, as the file selection dialog leaves
// one: full paths of the files below C:\START, start_directory C:\START\.
class MainDialogSelectionTest : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The base SetUp fills other entries of this table and leaves these two alone. Its
        // TearDown puts the whole table back to the defaults.
        shell::dialog_openers().encrypt_selection = dialogs::run_encrypt_dialog;
        shell::dialog_openers().wipe_selection = dialogs::run_wipe_dialog;
    }

    // The main dialog in C:\START with these files (relative, "/" between directories) as its selection.
    void start_with_selection(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // These names are host paths and keep "/"; the list entries below get the DOS form
        // instead.
        for (const auto& [name, content] : files)
            write("START/" + name, content);
        start();
        // Enter on a path with a mask makes that directory current. The check below stops the
        // helper if it did not, since the list paths would then not match the dialog.
        set_dlg_item_text(dialog(), id::input_field, "C:\\START\\*.*");
        send_message(dialog(), MessageId::Command, id::enter, 0);
        ASSERT_EQ(current_directory(), "C:\\START");
        // Sized to the exact number of files, because the loop fills the slots by index. The list
        // belongs to the global state and is freed by the fixture's TearDown, not here.
        state::SelectionList* list = state::create_selection_list(files.size());
        ASSERT_NE(list, nullptr);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string dos_name = files[i].first;
            // "UNTER/NOTIZ.TXT" becomes "UNTER\NOTIZ.TXT" and enters the list as
            // "C:\START\UNTER\NOTIZ.TXT".
            std::replace(dos_name.begin(), dos_name.end(), '/', '\\');
            (*list)[i] = { "C:\\START\\" + dos_name, files[i].second.size() };
            // Sizes come from the strings, not from the disk: for the first test 13 + 3000 + 70000
            // + 15 = 73028.
            total += files[i].second.size();
        }
        state::OperationState& state = state::operation_state();
        state.selection_mode = true;
        state.selection_total = total;
        state.start_directory = "C:\\START\\";
        // What Select Files leaves: status "Original" (Encrypt enabled) and "Auswahl" marked.
        send_message(dialog(), MessageId::Command, id::status_original, 0);
        send_message(dialog(), MessageId::Command, id::status_selection, 0);
        set_dlg_item_text(dialog(), id::input_field, ">> Auswahl Liste <<");
    }

    // Moves every offered file down, then the lines whose path ends in one of `kept` back up, then OK.
    static void choose_all_but(UiHarness& h, WindowHandle chooser, int lower, std::vector<std::string> kept = {})
    {
        // Everything goes down first, so `kept` names just the exceptions; with an empty `kept`
        // all files stay chosen.
        h.click(chooser, dialogs::chooser_id::move_all_down);
        for (const std::string& name : kept) {
            // Read again for every name: a line moved up leaves the lower list, and the indices
            // after it shift.
            std::vector<std::string> lines = h.list_lines(chooser, lower);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // A suffix is enough, so "NICHT.TXT" finds "...\UNTER\NICHT.TXT". The first match
                // wins, and the loop ends there because `lines` is out of date after the move.
                if (state::line_path(lines[i]).ends_with(name)) {
                    h.click_list_line(chooser, lower, static_cast<int>(i));
                    h.click(chooser, dialogs::chooser_id::move_marked_up);
                    break;
                }
            }
        }
        h.click(chooser, 1);
    }

    // The record belongs to the harness, and nothing here clears it between the passes of a loop,
    // so a dialog from an earlier pass counts too.
    bool saw(int template_number) const
    {
        std::vector<int> seen = harness.dialogs_seen();
        return std::find(seen.begin(), seen.end(), template_number) != seen.end();
    }
};

}

// A round trip: three of four files are encrypted into C:\PAKET.vx2, extracted to C:\AUS and
// compared with their originals. NICHT.TXT is moved back up in the chooser, so it may appear
// neither among the members nor below AUS.
TEST_F(MainDialogSelectionTest, AChosenTreeIsStoredRelativeToTheStartDirectoryAndExtractsToTheSameTree)
{
    start_with_selection({ { "BRIEF.TXT", "Lieber Leser," },
                           { "UNTER/NOTIZ.TXT", std::string(3000, 'n') },
                           { "UNTER/TIEF/BILD.DAT", std::string(70000, '\x7F') },
                           { "UNTER/NICHT.TXT", "bleibt draussen" } });
    std::filesystem::create_directories(root / "c" / "AUS");
    harness.type(dialog(), id::output_field, "PAKET");
    // Answers are queued in the order in which the dialogs open: first the chooser, then the
    // progress dialog.
    harness.expect_dialog(dialogs::encrypt_dialog_id::template_number, [](UiHarness& h, WindowHandle chooser) {
        choose_all_but(h, chooser, dialogs::encrypt_dialog_id::chosen_files, { "NICHT.TXT" });
    });
    expect_progress_dialog();
    harness.click(dialog(), id::encrypt);
    expect_no_failures();
    std::vector<std::string> members = members_of("C:\\PAKET.vx2");
    // The test makes no claim about the order of the members, only about which ones are stored.
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::string>{ "BRIEF.TXT", "UNTER\\NOTIZ.TXT", "UNTER\\TIEF\\BILD.DAT" }));
    // Back to the starting look: no selection, nothing chosen.
    EXPECT_FALSE(state::operation_state().selection_mode);
    EXPECT_EQ(state::operation_state().selection_total, 0u);
    EXPECT_EQ(harness.check_state(dialog(), id::status_selection), 0);
    EXPECT_EQ(harness.text(dialog(), id::input_field), "*.*");

    set_dlg_item_text(dialog(), id::input_field, "C:\\*.*");
    send_message(dialog(), MessageId::Command, id::enter, 0);
    click_file("PAKET.vx2");
    output_directory = "C:\\AUS";
    harness.expect_dialog(dialogs::decrypt_dialog_id::template_number, [](UiHarness& h, WindowHandle chooser) {
        h.click(chooser, dialogs::chooser_id::move_all_down);
        h.click(chooser, 1);
    });
    expect_progress_dialog();
    harness.click(dialog(), id::decrypt);
    expect_no_failures();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both contents, up to 70000 bytes
    // each.
    for (const char* name : { "BRIEF.TXT", "UNTER/NOTIZ.TXT", "UNTER/TIEF/BILD.DAT" })
        EXPECT_TRUE(read(std::string("AUS/") + name) == read(std::string("START/") + name)) << name;
    EXPECT_FALSE(exists("AUS/UNTER/NICHT.TXT"));
}

// WEG, TIEF\UNTEN and TIEF become empty through the wipe and go; LEER was empty before and goes as
// well. HALB stays because BLEIBT.TXT was moved back up, and DRAUSSEN and LEER_DRAUSSEN stay
// because they lie outside C:\START.
TEST_F(MainDialogSelectionTest, WipingWithRdRemovesTheEmptyDirectoriesBelowTheStartDirectoryAndNothingElse)
{
    write("DRAUSSEN/NEBEN.TXT", "nebenan");
    std::filesystem::create_directories(root / "c" / "LEER_DRAUSSEN");
    std::filesystem::create_directories(root / "c" / "START" / "LEER");
    start_with_selection({ { "WEG/EINS.TXT", "eins" },
                           { "HALB/ZWEI.TXT", "zwei" },
                           { "HALB/BLEIBT.TXT", "bleibt" },
                           { "TIEF/UNTEN/DREI.TXT", "drei" },
                           { "VIER.TXT", "vier" } });
    // Removing directories depends on this setting. A different default stops the test here
    // instead of confusing the directory checks below.
    ASSERT_EQ(state::settings().RD, 1);
    harness.expect_dialog(dialogs::wipe_dialog_id::template_number, [this](UiHarness& h, WindowHandle chooser) {
        // A chosen file that is gone at OK is left out, without a message now or during the wipe.
        std::filesystem::remove(host("START/VIER.TXT"));
        choose_all_but(h, chooser, dialogs::wipe_dialog_id::chosen_files, { "BLEIBT.TXT" });
    });
    expect_progress_dialog();
    harness.click(dialog(), id::wipe);
    expect_no_failures();
    EXPECT_EQ(names_in(root / "c" / "START"), (std::vector<std::string>{ "HALB" }));
    EXPECT_EQ(names_in(root / "c" / "START" / "HALB"), (std::vector<std::string>{ "BLEIBT.TXT" }));
    EXPECT_EQ(read("DRAUSSEN/NEBEN.TXT"), "nebenan");
    EXPECT_TRUE(exists("LEER_DRAUSSEN"));
    EXPECT_FALSE(state::operation_state().selection_mode);
}

// No answer for a chooser is queued, only one for the progress dialog. With NPC and NPW set, the
// click has to lead straight to the operation on both files.
TEST_F(MainDialogSelectionTest, NpcAndNpwTakeTheWholeSelectionWithoutTheirDialogs)
{
    struct Case {
        const char* name;
        int command;
        int skipped_template;
    };
    const Case cases[] = {
        { "NPC", id::encrypt, dialogs::encrypt_dialog_id::template_number },
        { "NPW", id::wipe, dialogs::wipe_dialog_id::template_number },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        start_with_selection({ { "EINS.TXT", "eins" }, { "UNTER/ZWEI.TXT", "zwei" } });
        state::settings().NPC = 1;
        state::settings().NPW = 1;
        harness.type(dialog(), id::output_field, "ALLES");
        expect_progress_dialog();
        harness.click(dialog(), each.command);
        expect_no_failures();
        EXPECT_FALSE(saw(each.skipped_template));
        if (each.command == id::encrypt) {
            std::vector<std::string> members = members_of("C:\\ALLES.vx2");
            std::sort(members.begin(), members.end());
            EXPECT_EQ(members, (std::vector<std::string>{ "EINS.TXT", "UNTER\\ZWEI.TXT" }));
        } else {
            EXPECT_FALSE(exists("START/EINS.TXT"));
            EXPECT_FALSE(exists("START/UNTER")) << "RD removed the emptied directory";
        }
        // Each pass starts its own main window, so the old one has to go first. The scratch drive
        // is not emptied; start_with_selection simply writes the two files again.
        destroy_window(shell::main_window());
        harness.pump();
    }
}

TEST_F(MainDialogSelectionTest, AFileOfFourGibibytesIsRefusedAtEncryptWithMessage20)
{
    // Sparse: the size is what counts, not the blocks.
    start_with_selection({ { "KLEIN.TXT", "klein" }, { "GROSS.DAT", "" } });
    // 4 << 30 is 4294967296 bytes, one more than 32 bits can count. The list entry was made with
    // size 0 before the file grew, so the refusal must rest on a size read later.
    std::filesystem::resize_file(host("START/GROSS.DAT"), 4ULL << 30);

    std::string shown;
    harness.type(dialog(), id::output_field, "PAKET");
    harness.expect_dialog(dialogs::encrypt_dialog_id::template_number, [](UiHarness& h, WindowHandle chooser) {
        choose_all_but(h, chooser, dialogs::encrypt_dialog_id::chosen_files);
    });
    // Takes the place of a progress answer: after OK in the chooser the message is the next
    // dialog.
    expect_information(&shown);
    harness.click(dialog(), id::encrypt);
    EXPECT_EQ(shown, file_too_large) << "a selection";

    // Emptied so that the text of the first round cannot satisfy the second comparison.
    shown.clear();
    click_file("GROSS.DAT");
    harness.type(dialog(), id::output_field, "PAKET");
    expect_information(&shown);
    harness.click(dialog(), id::encrypt);
    EXPECT_EQ(shown, file_too_large) << "a single file";

    expect_no_failures();
    // The refusal comes before the output directory is asked for, on both routes.
    EXPECT_EQ(output_directory_calls, 0);
    EXPECT_FALSE(exists("START/PAKET.vx2"));
}

// OK is pressed at once, with no line moved down. No progress or message answer is queued, and the
// file must keep its content.
TEST_F(MainDialogSelectionTest, OkWithNothingChosenEncryptsAndWipesNothing)
{
    struct Case {
        const char* name;
        int command;
        int template_number;
    };
    const Case cases[] = {
        { "encrypt", id::encrypt, dialogs::encrypt_dialog_id::template_number },
        { "wipe", id::wipe, dialogs::wipe_dialog_id::template_number },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        start_with_selection({ { "EINS.TXT", "eins" } });
        harness.type(dialog(), id::output_field, "LEER");
        harness.expect_dialog(each.template_number, [](UiHarness& h, WindowHandle chooser) { h.click(chooser, 1); });
        harness.click(dialog(), each.command);
        expect_no_failures();
        EXPECT_EQ(read("START/EINS.TXT"), "eins");
        EXPECT_FALSE(exists("LEER.vx2"));
        EXPECT_FALSE(saw(7)) << "the progress dialog ran";
        EXPECT_EQ(output_directory_calls, 0);
        destroy_window(shell::main_window());
        harness.pump();
    }
}
