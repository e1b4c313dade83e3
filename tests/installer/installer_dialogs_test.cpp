/*
 * Drives the installer's dialogs as a user would and checks what they show, return and store. A
 * test usually loads a script, registers a handler for the dialog it expects, then calls the
 * installer function; that call returns only after the handler has pressed a button, so handlers
 * and message box answers must be registered beforehand. Results come back through the return
 * value, the path argument and the shared install_directories(), which tests preset where the
 * outcome depends on it. The last tests check the copy error texts and the dialog that shows them.
 */
#include "installer/copy_error_dialog.h"
#include "installer/copy_step.h"
#include "installer/dialog_preparation.h"
#include "installer/disk_dialog.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/start_dialog.h"
#include "platform/ui/dialogs.h"
#include "tests/installer/installer_fixture.h"

using namespace installer_test;
using installer::install_directories;

namespace {

// Copies without asking anything: the first error ends the step and is kept.
class AbortingCopy : public installer::CopyEventHandler {
public:
    // Code and path joined by a space, for example "2 C:\X"; it is printed when the copy step does
    // not return 0.
    std::string error;
    installer::ErrorAnswer copy_error(int code, std::string_view path) override
    {
        error = std::to_string(code) + " " + std::string(path);
        return installer::ErrorAnswer::Abort;
    }
    bool copy_progress(int, std::string_view) override { return true; }
    installer::DiskAnswer need_disk(char, std::string&) override { return installer::DiskAnswer::Abort; }
    bool copy_filter(int, std::string_view) override { return true; }
    void copy_begin() override {}
    void copy_end(int) override {}
};

// Disk 1 carries a label and disk 2 does not, which the disk prompt test relies on. Dir is the
// directory the start dialog proposes.
const char* const script = "[Fenster]\n"
                           "Titel=\"Vorlex für Windows Version 2.0 - Installation\"\n"
                           "[Daten]\n"
                           "Dir=C:\\VORLEX\n"
                           "[Disketten]\n"
                           "1=.,\"Programmdiskette\"\n"
                           "2=ZWEI\n";

class InstallerDialogs : public InstallerFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the windows are made; both happen anew for each
        // test.
        InstallerFixture::SetUp();
        make_windows();
    }
};

}

TEST_F(InstallerDialogs, CaptionNamedInTheScriptIsReplaced)
{
    use_script(script);
    harness.expect_dialog(installer::disk_dialog_id::template_number, [](UiHarness& h, WindowHandle dialog) {
        EXPECT_EQ(get_window_text(dialog), ansi("Vorlex für Windows Version 2.0 - Installation"));
        h.click(dialog, id_cancel);
    });
    // Cancel makes the prompt return 1, while a confirmed path gives 2 in the tests further down.
    std::string path = "C:\\";
    EXPECT_EQ(installer::ask_for_disk('1', path), 1);
    expect_no_failures();
}

TEST_F(InstallerDialogs, PreparationCentresTheDialogAndLeavesTextsTheScriptDoesNotName)
{
    // The script has a Daten section with Dir but no Fenster section, so one text can be looked up
    // and the others cannot.
    use_script("[Daten]\nDir=C:\\X\n");
    WindowHandle dialog = create_dialog(installer::progress_dialog_id::template_number, {},
                                        [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
    ASSERT_TRUE(dialog);
    // A control's text doubles as a lookup key of the form section.key: "Daten.Dir" finds C:\X,
    // "Daten.Fehlt" finds nothing and must stay as it is.
    set_dlg_item_text(dialog, installer::progress_dialog_id::line_1, "Daten.Dir");
    set_dlg_item_text(dialog, installer::progress_dialog_id::line_2, "Daten.Fehlt");
    // Measured before the preparation moves the dialog, because the expected position is worked
    // out from the original size.
    Rect before = get_window_rect(dialog);
    installer::prepare_dialog(dialog);
    Rect after = get_window_rect(dialog);
    // Horizontally the free space is split in half, vertically a third goes above. On a screen of
    // 800 by 600, a dialog of 300 by 200 would land at left 250 and top 133, by integer division.
    EXPECT_EQ(after.left, (get_system_metrics(SystemMetric::ScreenWidth) - before.width()) / 2);
    EXPECT_EQ(after.top, (get_system_metrics(SystemMetric::ScreenHeight) - before.height()) / 3);
    EXPECT_EQ(after.width(), before.width());
    // The caption is a key too, and without a Fenster section the key itself remains visible.
    EXPECT_EQ(get_window_text(dialog), "Fenster.Titel");
    EXPECT_EQ(get_dlg_item_text(dialog, installer::progress_dialog_id::line_1), "C:\\X");
    EXPECT_EQ(get_dlg_item_text(dialog, installer::progress_dialog_id::line_2), "Daten.Fehlt");
    destroy_window(dialog);
}

TEST_F(InstallerDialogs, StartDialogProposesTheScriptsDirectoryAndTakesWhatIsEntered)
{
    use_script(script);
    std::string proposed;
    harness.expect_dialog(installer::start_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        proposed = h.text(dialog, installer::start_dialog_id::target_directory);
        WindowHandle field = h.control(dialog, installer::start_dialog_id::target_directory);
        EXPECT_EQ(get_focus(), field);
        // The result packs the start of the selection into the low word and its end into the high
        // word. Both equal to the text length means nothing is selected, so typing appends to the
        // proposal instead of replacing it.
        MessageResult selection = send_message(field, edit_message::get_selection);
        EXPECT_EQ(low_word(selection), proposed.size()) << "the caret stands at the end";
        EXPECT_EQ(high_word(selection), proposed.size());
        // Appended to C:\VORLEX this gives C:\VORLEX\neu, which is stored in capitals.
        h.type_characters("\\neu");
        h.click(dialog, id_ok);
    });
    EXPECT_EQ(installer::run_start_dialog(installer::installer_window()), 1);
    EXPECT_EQ(proposed, "C:\\VORLEX");
    EXPECT_EQ(install_directories().target_directory, "C:\\VORLEX\\NEU") << "typed letters become capitals";
    expect_no_failures();
}

TEST_F(InstallerDialogs, StartDialogCapitalisesTypedLettersAndAnExistingDirectoryIsFoundInAnyCase)
{
    // Disk 1 is a directory on the scratch drive, so "1:A.TXT" in the copy step below reads
    // DISK/A.TXT.
    use_script("[Disketten]\n1=C:\\DISK\n");
    ScratchDrive::write(drive.root() / "DISK" / "A.TXT", "a");
    // The mixed-case name lets the cases tell whether an existing directory is reused or a second
    // one spelled VORLEX is made beside it.
    ScratchDrive::write(drive.root() / "Vorlex" / "ALT.TXT", "alt");
    struct Case {
        const char* typed;              // UTF-8, as the keyboard sends it
        const char* field;              // what the field then holds (UTF-8)
        std::vector<std::string> root;  // the drive's root after the copy
        const char* copied_to;          // where A.TXT lands, relative to the root
    };
    // The cases share one drive and depend on their order: NEU, made by the first copy, is still
    // listed in the root for the next two. The last case has no copy target and checks only that a
    // typed umlaut is capitalised as well.
    const Case cases[] = {
        { "c:\\neu", "C:\\NEU", { "DISK", "NEU", "Vorlex" }, "NEU/A.TXT" },
        { "c:\\vorlex", "C:\\VORLEX", { "DISK", "NEU", "Vorlex" }, "Vorlex/A.TXT" },
        { "C:\\VorLex\\bin", "C:\\VORLEX\\BIN", { "DISK", "NEU", "Vorlex" }, "Vorlex/BIN/A.TXT" },
        { "c:\\\xC3\xA4rger", "C:\\\xC3\x84RGER", {}, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string shown;
        harness.expect_dialog(installer::start_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
            // Emptied first so that the field holds nothing but the typed text; the click then
            // gives it the focus that typing needs.
            set_dlg_item_text(dialog, installer::start_dialog_id::target_directory, "");
            h.click(dialog, installer::start_dialog_id::target_directory);
            h.type_utf8(c.typed);
            shown = h.text(dialog, installer::start_dialog_id::target_directory);
            h.click(dialog, id_ok);
        });
        ASSERT_EQ(installer::run_start_dialog(installer::installer_window()), 1);
        // The table is UTF-8 while the dialog's text is in the ANSI code page, hence the
        // conversion before comparing.
        EXPECT_EQ(shown, ansi(c.field));
        EXPECT_EQ(install_directories().target_directory, ansi(c.field));
        if (!c.copied_to)
            continue;
        // Copying to "0:" shows where the entered directory really leads. For C:\VORLEX the root
        // must still list Vorlex in its old spelling, and the file must be inside it.
        AbortingCopy copy;
        EXPECT_EQ(installer::copy_step("1:A.TXT", "0:", copy), 0) << copy.error;
        EXPECT_EQ(ScratchDrive::names_in(drive.root()), c.root);
        EXPECT_EQ(ScratchDrive::read(drive.root() / c.copied_to), "a");
    }
    expect_no_failures();
}

// Types in runs short enough for the message queue.
void type_many(UiHarness& h, WindowHandle dialog, int field, std::size_t count)
{
    // The characters go to the focused control, so the field is clicked before any are sent.
    h.click(dialog, field);
    // A count of 100 is sent as runs of 40, 40 and 20; the minimum keeps the last run from
    // overshooting.
    for (std::size_t typed = 0; typed < count; typed += 40)
        h.type_characters(std::string(std::min<std::size_t>(40, count - typed), 'X'));
}

TEST_F(InstallerDialogs, PathFieldsStopTypingAtTheLongestPath)
{
    use_script(script);
    const std::string proposal = "C:\\VORLEX";
    std::string typed_into_start;
    harness.expect_dialog(installer::start_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        // The field already holds the nine characters of the proposal, so the last nine typed here
        // must be dropped.
        type_many(h, dialog, installer::start_dialog_id::target_directory, installer::path_limit);
        typed_into_start = h.text(dialog, installer::start_dialog_id::target_directory);
        h.click(dialog, id_ok);
    });
    EXPECT_EQ(installer::run_start_dialog(installer::installer_window()), 1);
    EXPECT_EQ(typed_into_start.size(), installer::path_limit);
    EXPECT_EQ(install_directories().target_directory,
              proposal + std::string(installer::path_limit - proposal.size(), 'X'));

    harness.expect_dialog(installer::disk_dialog_id::template_number, [](UiHarness& h, WindowHandle dialog) {
        // Here the field starts empty, so exactly the five characters beyond the limit must be
        // dropped.
        set_dlg_item_text(dialog, installer::disk_dialog_id::path, "");
        type_many(h, dialog, installer::disk_dialog_id::path, installer::path_limit + 5);
        h.click(dialog, id_ok);
    });
    std::string path;
    EXPECT_EQ(installer::ask_for_disk('1', path), 2);
    EXPECT_EQ(path, std::string(installer::path_limit, 'X'));
    EXPECT_EQ(install_directories().source_directory, path);
    expect_no_failures();
}

TEST_F(InstallerDialogs, PathLongerThanTheLongestIsRefusedWithAMessageThatNamesIt)
{
    use_script(script);
    // The prefix has three characters, so this path is one longer than the limit and the next one
    // meets it exactly. Together they pin the boundary: limit + 1 is refused, the limit itself is
    // accepted.
    const std::string too_long = "C:\\" + std::string(installer::path_limit - 2, 'L');
    const std::string longest = "C:\\" + std::string(installer::path_limit - 3, 'K');
    struct Case {
        int template_number;
        int field;
    };
    const Case cases[] = {
        { installer::start_dialog_id::template_number, installer::start_dialog_id::target_directory },
        { installer::disk_dialog_id::template_number, installer::disk_dialog_id::path },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.template_number);
        // Both directories are reset for each case, so a path stored by the previous case cannot
        // satisfy the checks.
        install_directories() = { "C:\\ZIEL", "C:\\QUELLE" };
        bool stayed_open = false;
        std::string text;
        std::string caption;
        harness.expect_dialog(c.template_number, [&](UiHarness& h, WindowHandle dialog) {
            // Setting the text passes by the field's limit, as a paste past it never does.
            set_dlg_item_text(dialog, c.field, too_long);
            h.click(dialog, id_ok);
            // The refused OK must leave the same dialog open with the focus back in the path
            // field, ready for correction.
            stayed_open = h.find_window_by_template(c.template_number) == dialog;
            EXPECT_EQ(get_focus(), h.control(dialog, c.field));
            set_dlg_item_text(dialog, c.field, longest);
            h.click(dialog, id_ok);
        });
        // The box appears during the first OK click inside the handler above, so its answer is
        // registered before the dialog is run.
        expect_message_box(id_ok, &text, &caption);
        std::string path;
        if (c.template_number == installer::start_dialog_id::template_number) {
            EXPECT_EQ(installer::run_start_dialog(installer::installer_window()), 1);
            EXPECT_EQ(install_directories().target_directory, longest);
        } else {
            EXPECT_EQ(installer::ask_for_disk('1', path), 2);
            EXPECT_EQ(path, longest);
            EXPECT_EQ(install_directories().source_directory, longest);
        }
        EXPECT_TRUE(stayed_open);
        // The refused path follows the message in full, on a line of its own.
        EXPECT_EQ(text, ansi("Der Pfad ist zu lang (höchstens 255 Zeichen):\n") + too_long);
        EXPECT_EQ(caption, "Installationsfehler");
    }
    expect_no_failures();
}

TEST_F(InstallerDialogs, StartDialogWithoutAProposalIsEmpty)
{
    // This script has no Dir entry, so there is nothing to propose.
    use_script("[Platz]\nmin=1\n");
    // The question mark shows whether the handler ran: an empty string afterwards can only have
    // been read from the field.
    std::string proposed = "?";
    harness.expect_dialog(installer::start_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        proposed = h.text(dialog, installer::start_dialog_id::target_directory);
        h.click(dialog, id_ok);
    });
    // The dialog also runs with an empty owner handle, and OK on the empty field still returns 1.
    EXPECT_EQ(installer::run_start_dialog({}), 1);
    EXPECT_EQ(proposed, "");
}

TEST_F(InstallerDialogs, CancelInTheStartDialogAsksFirstAndNoLeavesItOpen)
{
    use_script(script);
    std::string question;
    std::string caption;
    int still_open = 0;
    harness.expect_dialog(installer::start_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        h.click(dialog, id_cancel);
        // Read after the first Cancel was answered with No; the same dialog must still be there
        // for the second Cancel.
        still_open = h.find_window_by_template(installer::start_dialog_id::template_number) == dialog;
        h.click(dialog, id_cancel);
    });
    // The answers are used in order: No for the first Cancel, Yes for the second, which ends the
    // dialog with 0. Only the first box's text and caption are kept.
    expect_message_box(id_no, &question, &caption);
    expect_message_box(id_yes);
    EXPECT_EQ(installer::run_start_dialog(installer::installer_window()), 0);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(question, ansi("Installation ist noch nicht vollständig. Sind Sie sicher, daß Sie die Installation "
                             "beenden möchten ?  "));
    EXPECT_EQ(caption, "Installationsfehler");
    expect_no_failures();
}

TEST_F(InstallerDialogs, ConfirmationHasNoAsItsDefault)
{
    // Enter presses whichever button is the default, so a false result shows that this is No and
    // that a hasty Enter does not end the installation.
    harness.expect_dialog(message_box_template_number, [](UiHarness& h, WindowHandle) { h.press_key(key::enter); });
    EXPECT_FALSE(installer::confirm_end(installer::string_id::confirm_end));
    expect_no_failures();
}

TEST_F(InstallerDialogs, DiskPromptNamesTheDiskAndAConfirmedPathBecomesTheSourceDirectory)
{
    use_script(script);
    install_directories().source_directory = "C:\\QUELLE";
    struct Case {
        char disk;
        const char* label;
    };
    // Disk 1 has a label, disk 2 is listed without one, and disk 7 is not in the script at all.
    // The last two must both show an empty label.
    for (Case c : { Case{ '1', "Programmdiskette" }, Case{ '2', "" }, Case{ '7', "" } }) {
        std::string label = "?";
        std::string shown;
        harness.expect_dialog(installer::disk_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
            label = h.text(dialog, installer::disk_dialog_id::disk_label);
            shown = h.text(dialog, installer::disk_dialog_id::path);
            set_dlg_item_text(dialog, installer::disk_dialog_id::path, "A:\\DISK");
            h.click(dialog, id_ok);
        });
        // The path goes both ways: its value on entry fills the field, and after OK it holds what
        // the field contained.
        std::string path = "C:\\GESUCHT";
        EXPECT_EQ(installer::ask_for_disk(c.disk, path), 2);
        EXPECT_EQ(label, c.label) << c.disk;
        EXPECT_EQ(shown, "C:\\GESUCHT");
        EXPECT_EQ(path, "A:\\DISK");
        EXPECT_EQ(install_directories().source_directory, "A:\\DISK");
    }
    expect_no_failures();
}

TEST_F(InstallerDialogs, CancelInTheDiskPromptKeepsTheSourceDirectory)
{
    use_script(script);
    install_directories().source_directory = "C:\\QUELLE";
    harness.expect_dialog(installer::disk_dialog_id::template_number, [](UiHarness& h, WindowHandle dialog) {
        // The field is changed before Cancel so that a path taken over by mistake would show in
        // either check below.
        set_dlg_item_text(dialog, installer::disk_dialog_id::path, "A:\\DISK");
        h.click(dialog, id_cancel);
    });
    std::string path = "C:\\GESUCHT";
    EXPECT_EQ(installer::ask_for_disk('1', path), 1);
    EXPECT_EQ(path, "C:\\GESUCHT");
    EXPECT_EQ(install_directories().source_directory, "C:\\QUELLE");
}

TEST_F(InstallerDialogs, CopyErrorTextsByCode)
{
    install_directories().target_directory = "C:\\VORLEX";
    struct Case {
        int code;
        const char* text;
    };
    // Codes 32 and 50 share the network text, while 30 and 31 fall back to the text with the bare
    // number. That places the lower edge of the network range at 32.
    const Case cases[] = {
        { 2, "Datei nicht gefunden\nC:\\A" },   { 3, "Path nicht gefunden\nC:\\A" },
        { 4, "Zu viele offnene Dateien\nC:\\A" }, { 5, "Zugriff verweigert\nC:\\A" },
        { 6, "DOS Fehler #6\nC:\\A" },          { 15, "Ungültiges Laufwerk\nC:\\A" },
        { 32, "Netzwerkfehler\nC:\\A" },        { 50, "Netzwerkfehler\nC:\\A" },
        { 31, "DOS Fehler #31\nC:\\A" },     { 30, "DOS Fehler #30\nC:\\A" },
        { 206, "Pfad zu lang (höchstens 255 Zeichen)\nC:\\A" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(installer::compose_copy_error(c.code, "C:\\A"), ansi(c.text)) << c.code;
}

TEST_F(InstallerDialogs, WriteErrorOnANearlyFullDriveAdvisesMakingRoom)
{
    const std::string advice = ansi("Plattenplatz reicht fuer vollständige Installation nicht aus. Beenden Sie die "
                                    "Installation und löschen Sie einige Dateien um diesen Platz zu erhöhen !");
    // The lower-case drive letter must work as well as a capital one when the free space is asked
    // for.
    install_directories().target_directory = "c:\\VORLEX";
    platform::faults::Plan plan;
    // One byte below the threshold brings the advice; 50000 itself, set further down, counts as
    // enough room. The advice stands between the heading and the path, with no line break after
    // it.
    plan.reported_free_space = 49999;
    platform::faults::install(plan);
    EXPECT_EQ(installer::compose_copy_error(29, "C:\\VORLEX\\X"), "Schreibfehler\n" + advice + "C:\\VORLEX\\X");
    plan.reported_free_space = 50000;
    platform::faults::install(plan);
    EXPECT_EQ(installer::compose_copy_error(29, "C:\\VORLEX\\X"), "Schreibfehler\nC:\\VORLEX\\X");
    // This target has no drive letter. The plan still reports 50000, which brought no advice for
    // drive C, so the advice here comes from the missing drive and not from the number.
    install_directories().target_directory = "VORLEX";
    EXPECT_EQ(installer::compose_copy_error(29, "X"), "Schreibfehler\n" + advice + "X")
        << "a drive that cannot be asked counts as full";
}

TEST_F(InstallerDialogs, CopyErrorDialogShowsTheTextAndAnswersAbortRetryIgnore)
{
    struct Case {
        int button;
        int answer;
    };
    // The answers do not follow the order of the buttons: Abort gives 0, Ignore 1 and Retry 2.
    for (Case c : { Case{ id_abort, 0 }, Case{ id_retry, 2 }, Case{ id_ignore, 1 } }) {
        std::string shown;
        harness.expect_dialog(installer::copy_error_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
            shown = h.text(dialog, installer::copy_error_id::text);
            // Closing and Escape are tried before the button, so the expected answer also depends
            // on neither of them having ended the dialog.
            h.close_window(dialog);
            h.press_key(key::escape);
            h.click(dialog, c.button);
        });
        EXPECT_EQ(installer::report_copy_error(2, "A:\\VORLEX20"), c.answer) << "closing and Escape choose nothing";
        EXPECT_EQ(shown, "Datei nicht gefunden\nA:\\VORLEX20");
    }
    expect_no_failures();
}
