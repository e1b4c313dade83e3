/*
 * Drives the main dialog through encrypting, decrypting, wiping and selecting files, then checks
 * the files on disk, the archive members and the program's state. Drive C: is the directory "c"
 * under the fixture's root. The dialogs a command opens run inside the click or message that
 * starts it, so their answers are set up beforehand, in the order in which they will appear. The
 * answers for the output directory and the password come from fixture variables instead. After a
 * command, expect_no_failures checks the run before the results are compared.
 */
#include "tests/shell/main_window_fixture.h"

#include "dialogs/decrypt_dialog.h"
#include "dialogs/two_list_chooser.h"

#include <algorithm>
#include <functional>

using namespace main_window_test;

namespace {

class MainDialogOperationsTest : public MainWindowFixture {
public:
    // Decrypts the archive of list 300 through the member chooser, every member chosen.
    void decrypt_from_list(const std::string& ansi_archive, std::vector<std::string>* offered = nullptr)
    {
        click_file(ansi_archive);
        // Runs during the click on Decrypt below, so `offered` must outlive that call. The lines
        // are read before the move, while the members are still in the upper list. Button 1 is OK.
        harness.expect_dialog(dialogs::decrypt_dialog_id::template_number, [offered](UiHarness& h, WindowHandle chooser) {
            if (offered)
                *offered = h.list_lines(chooser, dialogs::decrypt_dialog_id::members);
            h.click(chooser, dialogs::chooser_id::move_all_down);
            h.click(chooser, 1);
        });
        expect_progress_dialog();
        harness.click(dialog(), id::decrypt);
    }
};

}

TEST_F(MainDialogOperationsTest, OneFileIsEncryptedWithItsNameRelativeToTheStartDirectoryAndDecryptedElsewhere)
{
    // The different ending makes a lost or shifted tail show when the decrypted file is compared
    // with this one.
    write("DATEN/BRIEF.TXT", std::string(5000, 'b') + "Ende");
    std::filesystem::create_directories(root / "c" / "AUS");
    start((root / "c" / "DATEN" / "BRIEF.TXT").string());
    output_directory = "C:\\";
    // The command line does not relist the browser; the file is the input already.
    harness.type(dialog(), id::output_field, "POST");
    expect_progress_dialog();
    harness.click(dialog(), id::encrypt);
    expect_no_failures();
    // The name was typed without an extension; ".vx2" has been added to it.
    ASSERT_TRUE(exists("POST.vx2"));
    EXPECT_EQ(members_of("C:\\POST.vx2"), std::vector<std::string>{ "BRIEF.TXT" });
    // Back to the starting look in the directory the archive was written from.
    EXPECT_EQ(harness.text(dialog(), id::input_field), "*.*");
    EXPECT_EQ(harness.text(dialog(), id::output_field), "");
    EXPECT_EQ(current_directory(), "C:\\DATEN");
    EXPECT_EQ(state::operation_state().selection_total, 0u);

    // A path with a pattern followed by Enter changes the directory, so that the list shows the
    // new archive for decrypt_from_list to click.
    set_dlg_item_text(dialog(), id::input_field, "C:\\*.*");
    send_message(dialog(), MessageId::Command, id::enter, 0);
    ASSERT_EQ(current_directory(), "C:\\");
    std::vector<std::string> offered;
    // Decrypting into another directory keeps the original BRIEF.TXT untouched, so the two can be
    // compared.
    output_directory = "C:\\AUS";
    decrypt_from_list("POST.vx2", &offered);
    expect_no_failures();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(state::line_path(offered[0]), "BRIEF.TXT");
    EXPECT_EQ(read("AUS/BRIEF.TXT"), read("DATEN/BRIEF.TXT"));
    // A decryption goes back to where it started and keeps the fields.
    EXPECT_EQ(current_directory(), "C:\\");
    EXPECT_EQ(harness.text(dialog(), id::input_field), "POST.vx2");
    EXPECT_EQ(state::operation_state().selection_total, 0u);
}

TEST_F(MainDialogOperationsTest, AFileNamedWithUmlautsGoesThroughEncryptDecryptAndWipe)
{
    // The name is needed in three encodings: UTF-8 for the file on disk, ANSI for the texts of the
    // dialogs and OEM for the member name in the archive.
    const std::string name = "Müller.txt";
    write(name, "Grüße aus dem Büro");
    std::filesystem::create_directories(root / "c" / "ZIEL");
    start();
    encrypt_from_list(ansi("Müller.txt"), "ARCHIV");
    expect_no_failures();
    EXPECT_EQ(members_of("C:\\ARCHIV.vx2"), std::vector<std::string>{ platform::utf8_to_oem("Müller.txt").value() });

    output_directory = "C:\\ZIEL";
    decrypt_from_list("ARCHIV.vx2");
    expect_no_failures();
    EXPECT_EQ(read("ZIEL/" + name), "Grüße aus dem Büro");

    std::string question;
    click_file(ansi("Müller.txt"));
    expect_warning(true, &question);
    expect_progress_dialog();
    harness.click(dialog(), id::wipe);
    expect_no_failures();
    EXPECT_EQ(question, ansi("Müller.txt ist nach dieser Operation unwiederbringlich verloren! Trotzdem fortsetzen ?"));
    EXPECT_FALSE(exists(name));
    // Only the file that was clicked is gone; the decrypted copy of the same name in another
    // directory stays.
    EXPECT_TRUE(exists("ZIEL/" + name));
}

TEST_F(MainDialogOperationsTest, WipeAsksOnlyWhenPwIsOn)
{
    for (int pw : { 1, 0 }) {
        SCOPED_TRACE("PW " + std::to_string(pw));
        // Written anew in each round, because the round before has wiped it.
        write("WEG.TXT", "geheim");
        start();
        state::settings().PW = pw;
        // The list of dialogs keeps growing over both rounds. The entry at this index is the first
        // dialog the wipe opens: 4, the question, with PW on, or 7, the progress dialog, with PW
        // off.
        std::size_t seen_before = harness.dialogs_seen().size();
        click_file("WEG.TXT");
        if (pw)
            expect_warning(true);
        expect_progress_dialog();
        harness.click(dialog(), id::wipe);
        expect_no_failures();
        ASSERT_GT(harness.dialogs_seen().size(), seen_before);
        EXPECT_EQ(harness.dialogs_seen()[seen_before], pw ? 4 : 7);
        EXPECT_FALSE(exists("WEG.TXT"));
        // The window is closed and its remaining messages are handled before the next round starts
        // a new one.
        destroy_window(shell::main_window());
        harness.pump();
    }
}

TEST_F(MainDialogOperationsTest, EncryptingOntoAnExistingArchiveWithPoAsksString126AndAddsToIt)
{
    write("EINS.TXT", "eins");
    write("ZWEI.TXT", "zwei");
    start();
    encrypt_from_list("EINS.TXT", "SAMMEL");
    std::string question;
    // Set up before encrypt_from_list, because the question comes before the progress dialog.
    expect_warning(true, &question);
    encrypt_from_list("ZWEI.TXT", "SAMMEL");
    expect_no_failures();
    EXPECT_EQ(question, ansi("C:\\SAMMEL.vx2 ist eine chiffrierte Datei. Alle selektierten Dateien werden dieser "
                             "Datei hinzugefügt, gleichnamige ersetzt !"));
    std::vector<std::string> members = members_of("C:\\SAMMEL.vx2");
    // Sorted, so that the test does not depend on the order of the members in the archive.
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::string>{ "EINS.TXT", "ZWEI.TXT" }));
    // The mode must not outlast the operation, or the next Encrypt would begin as an append.
    EXPECT_FALSE(state::operation_state().append_mode);
}

TEST_F(MainDialogOperationsTest, NoToTheAppendQuestionLeavesNoAppendingForTheNextEncrypt)
{
    write("EINS.TXT", "eins");
    write("PLAIN.vx2", "no archive at all");
    start();
    encrypt_from_list("EINS.TXT", "SAMMEL");
    expect_warning(false);
    // The steps are done one by one, with no progress dialog expected, because No ends the command
    // before one opens.
    click_file("EINS.TXT");
    set_dlg_item_text(dialog(), id::output_field, "SAMMEL");
    harness.click(dialog(), id::encrypt);
    // The one call comes from the first encryption, which made the archive.
    ASSERT_EQ(password_calls, 1) << "the No stopped the command";
    // The next Encrypt onto a file that is no archive overwrites it rather than appending to it.
    std::string question;
    expect_warning(true, &question);
    expect_progress_dialog();
    // PLAIN.vx2 has the extension but not the content of an archive, so the question is about
    // overwriting. Had the append mode survived the No, the file would not end up as an archive
    // with EINS.TXT as its only member.
    set_dlg_item_text(dialog(), id::output_field, "PLAIN.vx2");
    harness.click(dialog(), id::encrypt);
    expect_no_failures();
    EXPECT_TRUE(question.ends_with(ansi(" existiert schon!  Überschreiben ?")));
    EXPECT_EQ(members_of("C:\\PLAIN.vx2"), std::vector<std::string>{ "EINS.TXT" });
}

TEST_F(MainDialogOperationsTest, EncryptFromTheMenuWithAnArchiveAsInputEncryptsItLikeAnyFile)
{
    write("EINS.TXT", "eins");
    WindowHandle window = start();
    encrypt_from_list("EINS.TXT", "ERST");
    click_file("ERST.vx2");
    // Makes sure that the dialog has recognised the input as an archive; otherwise the test would
    // prove nothing about the menu command.
    ASSERT_EQ(harness.check_state(dialog(), id::status_encrypted), 1);
    set_dlg_item_text(dialog(), id::output_field, "ZWEIT");
    expect_progress_dialog();
    // Sent to the main window, as a menu does it, and not to the button in the dialog. The archive
    // then becomes an ordinary member of the new one.
    send_message(window, MessageId::Command, id::encrypt, 0);
    expect_no_failures();
    EXPECT_FALSE(seen_input_is_archive) << "the output directory dialog was told of a decryption";
    EXPECT_EQ(members_of("C:\\ZWEIT.vx2"), std::vector<std::string>{ "ERST.vx2" });
}

TEST_F(MainDialogOperationsTest, CancellingAnyDialogOfAChainChangesNoFile)
{
    write("DATEN/BRIEF.TXT", "Brief");
    // An existing file, so that the output name ALT in C:\DATEN leads to the PO question in the
    // second case.
    write("DATEN/ALT.vx2", "");
    struct Case {
        const char* name;
        int command;
        // Makes one dialog of the chain refuse: result 2 is Cancel for the output directory,
        // expect_warning(false) is No, and password_accepted stands for the password dialog. It
        // runs after start and before the command.
        std::function<void(MainDialogOperationsTest&)> arrange;
        // Null where the directory is not checked.
        const char* directory_after;
    };
    const Case cases[] = {
        { "encrypt, output directory", id::encrypt, [](MainDialogOperationsTest& t) { t.output_directory_result = 2; }, "C:\\DATEN" },
        { "encrypt, PO question", id::encrypt, [](MainDialogOperationsTest& t) { t.output_directory = "C:\\DATEN"; t.expect_warning(false); }, "C:\\DATEN" },
        { "encrypt, password", id::encrypt, [](MainDialogOperationsTest& t) { t.output_directory = "C:\\"; t.password_accepted = false; }, nullptr },
        { "wipe, PW question", id::wipe, [](MainDialogOperationsTest& t) { t.expect_warning(false); }, "C:\\DATEN" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Undoes what the case before has set, so that only the dialog named by this case refuses.
        output_directory_result = 0;
        password_accepted = true;
        start((root / "c" / "DATEN" / "BRIEF.TXT").string());
        set_dlg_item_text(dialog(), id::output_field, "ALT");
        each.arrange(*this);
        harness.click(dialog(), each.command);
        expect_no_failures();
        EXPECT_EQ(read("DATEN/BRIEF.TXT"), "Brief");
        EXPECT_EQ(read("DATEN/ALT.vx2"), "");
        // This is C:\ALT.vx2, the file the password case would have written, since its output
        // directory is C:\.
        EXPECT_FALSE(exists("ALT.vx2"));
        // After the password the password dialog itself returns to where the output directory dialog began.
        if (each.directory_after) {
            EXPECT_EQ(current_directory(), each.directory_after);
        }
        for (int seen : harness.dialogs_seen())
            EXPECT_NE(seen, 7) << "the progress dialog ran";
        destroy_window(shell::main_window());
        harness.pump();
    }
}

TEST_F(MainDialogOperationsTest, CancellingTheMemberChooserOrThePasswordExtractsNothing)
{
    write("EINS.TXT", "eins");
    std::filesystem::create_directories(root / "c" / "AUS");
    start();
    encrypt_from_list("EINS.TXT", "ARCHIV");
    click_file("ARCHIV.vx2");
    // Cancel in the chooser ends the command before the output directory is asked for, so the
    // count below stays at the one call from the encryption.
    harness.expect_dialog(13, [](UiHarness& h, WindowHandle chooser) { h.click(chooser, 2); });
    harness.click(dialog(), id::decrypt);
    EXPECT_EQ(output_directory_calls, 1) << "only the encryption asked";

    output_directory = "C:\\AUS";
    password_accepted = false;
    // This time the chooser is confirmed with all members, so that the refused password is what
    // stops the command. No progress dialog is expected.
    harness.expect_dialog(13, [](UiHarness& h, WindowHandle chooser) {
        h.click(chooser, dialogs::chooser_id::move_all_down);
        h.click(chooser, 1);
    });
    harness.click(dialog(), id::decrypt);
    expect_no_failures();
    EXPECT_FALSE(exists("AUS/EINS.TXT"));
}

TEST_F(MainDialogOperationsTest, InputErrorsAreReportedByNumber)
{
    write("EINS.TXT", "eins");
    start();
    // Each row has a single error that the command must report. The wipe rows leave the output
    // empty on purpose: a wipe needs none, so the message is about the input.
    struct Case {
        const char* input;
        const char* output;
        int command;
        const char* message;
    };
    const Case cases[] = {
        { "*.TXT", "A", id::encrypt, "Joker als Eingabedatei hier nicht zulässig. Betätigen sie den Button 'Select Files' um mehrere Dateien auszuwählen !" },
        { "", "A", id::encrypt, "Fehler: Eingabedatei fehlt !" },
        { "EINS.TXT", "", id::encrypt, "Fehler: Ausgabedatei fehlt !" },
        { "FEHLT.TXT", "A", id::encrypt, "Fehler beim Öffnen der Eingabe Datei !" },
        { "FEHLT.TXT", "", id::wipe, "Fehler beim Öffnen der Eingabe Datei !" },
        { "?.TXT", "", id::wipe, "Joker als Eingabedatei hier nicht zulässig. Betätigen sie den Button 'Select Files' um mehrere Dateien auszuwählen !" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.input) + " / " + each.output);
        set_dlg_item_text(dialog(), id::input_field, each.input);
        set_dlg_item_text(dialog(), id::output_field, each.output);
        std::string shown;
        expect_information(&shown);
        // Returns after the message box has been answered, so `shown` is filled when it is
        // compared.
        send_message(dialog(), MessageId::Command, each.command, 0);
        EXPECT_EQ(shown, ansi(each.message));
    }
    expect_no_failures();
    // Shows that the errors are found before the output directory dialog opens.
    EXPECT_EQ(output_directory_calls, 0);
}

TEST_F(MainDialogOperationsTest, APatternLongerThanTwelveCharactersIsRefusedBeforeAnythingIsListed)
{
    write("SUB/EINS.TXT", "eins");
    start();
    // The pattern "*.ABCDEFGHIJKLM" has 15 characters. SUB exists, as the second half of the test
    // shows, so the unchanged directory means that the refusal comes before the change of
    // directory.
    set_dlg_item_text(dialog(), id::input_field, "SUB\\*.ABCDEFGHIJKLM");
    send_message(dialog(), MessageId::Command, id::enter, 0);
    EXPECT_EQ(current_directory(), "C:\\");
    EXPECT_EQ(shell::file_mask(), "*.*");
    set_dlg_item_text(dialog(), id::input_field, "SUB\\*.TXT");
    send_message(dialog(), MessageId::Command, id::enter, 0);
    EXPECT_EQ(current_directory(), "C:\\SUB");
    EXPECT_EQ(shell::file_mask(), "*.TXT");
    EXPECT_EQ(harness.list_lines(dialog(), id::file_list), std::vector<std::string>{ "EINS.TXT" });
}

TEST_F(MainDialogOperationsTest, FilesChosenFromATreeAreEncryptedWithNamesRelativeToTheStartDirectory)
{
    write("DATEN/A.TXT", "eins");
    write("DATEN/SUB/B.TXT", "zwei");
    write("DATEN/SUB/C.DOC", "drei");
    // Puts the program's own opener in place, so that the button opens the real selection dialog,
    // number 9, and the handler below can work in it.
    shell::dialog_openers().file_selection = shell::program_dialog_openers().file_selection;
    start();
    state::settings().NPC = 1;
    set_dlg_item_text(dialog(), id::input_field, "C:\\DATEN\\*.*");
    send_message(dialog(), MessageId::Command, id::enter, 0);
    ASSERT_EQ(current_directory(), "C:\\DATEN");
    harness.expect_dialog(9, [](UiHarness& h, WindowHandle selection) {
        set_dlg_item_text(selection, 252, "*.TXT");
        h.click(selection, 216);
        h.click(selection, 210);
        h.click(selection, 212);
        // The line of SUB is looked up, because its position depends on what else the list holds.
        auto directories = h.list_lines(selection, 301);
        auto sub = std::find(directories.begin(), directories.end(), "[SUB]");
        // A failure here leaves only this handler, not the test around it.
        ASSERT_NE(sub, directories.end());
        h.click_list_line(selection, 301, static_cast<int>(sub - directories.begin()));
        h.click(selection, 215);
        h.click(selection, 212);
        h.click(selection, 1);
    });
    harness.click(dialog(), id::select_files);
    expect_no_failures();
    EXPECT_EQ(harness.text(dialog(), id::input_field), ">> Auswahl Liste <<");
    EXPECT_EQ(harness.check_state(dialog(), id::status_selection), 1);
    EXPECT_FALSE(harness.is_enabled(dialog(), id::select_files));
    // The pattern typed in the selection dialog belongs to that dialog; the main window keeps its
    // own.
    EXPECT_EQ(shell::file_mask(), "*.*");

    output_directory = "C:\\";
    harness.type(dialog(), id::output_field, "ARCHIV");
    expect_progress_dialog();
    harness.click(dialog(), id::encrypt);
    expect_no_failures();
    // C.DOC does not match *.TXT and is left out. The names are relative to C:\DATEN, where the
    // selection began, so B.TXT keeps its "SUB\" although the archive is written to C:\. The order
    // is compared too.
    EXPECT_EQ(members_of("C:\\ARCHIV.vx2"), (std::vector<std::string> { "A.TXT", "SUB\\B.TXT" }));
}
