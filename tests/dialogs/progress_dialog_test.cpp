/*
 * Runs whole operations inside the progress dialog and checks what the user sees while they run
 * and at the end. encrypt and run_dialog start an operation on the selected files; the ObservingUi
 * collects snapshots of the controls along the way, and its on_pump hook lets a test click or
 * press keys in the middle. The at_end callback reads the dialog before it closes, and the files
 * on disk are checked afterwards. The operation takes its settings from the global operation
 * state, so they have to be set before run_dialog.
 */
#include "tests/dialogs/progress_fixture.h"

#include "platform/text_and_time/charset.h"

#include <set>

using namespace progress_test;
using platform::ui::testing::UiHarness;

namespace {

using Files = std::vector<std::pair<std::string, std::uint64_t>>;

// Host names in UTF-8; a name with an umlaut shows whether the DOS names
// reach the controls in the Windows character set.
const Files three_files = { { "EINS.TXT", 30000 }, { "Müller.txt", 70000 }, { "DREI.BIN", 45000 } };
constexpr const char* archive_on_disk = "Müller.vx2";
// DOS paths use the OEM character set and the controls the Windows one, so the same name has other
// bytes here than in the result of ansi.
const std::string archive = "C:\\" + platform::utf8_to_oem(archive_on_disk).value_or("?");

std::string ansi(const char* utf8)
{
    return platform::utf8_to_ansi(utf8).value_or("");
}

class ProgressDialogTest : public ProgressFixture {
protected:
    void make_files(const Files& files) const
    {
        for (const auto& [name, size] : files)
            make_file(name, size);
    }

    void encrypt(const Files& files, bool use_des, const std::function<void(WindowHandle)>& at_end = {})
    {
        select(files);
        state::operation_state().output_name = archive;
        state::operation_state().use_des = use_des;
        run_dialog(state::operation_encrypt, at_end);
    }
};

// The counters agree with each other at every moment the dialog shows them.
void expect_consistent(const Snapshot& shown, std::uint64_t total)
{
    // Needs filled counters and a total above 0, which is a divisor. The gauge shows the truncated
    // percentage: 30000 of 145000 bytes is 20.7, shown as 20.
    EXPECT_EQ(shown.overall_percent, std::to_string(shown.overall_gauge));
    EXPECT_EQ(shown.file_percent, std::to_string(shown.file_gauge));
    EXPECT_EQ(std::stoull(shown.bytes_done) + std::stoull(shown.bytes_remaining), total);
    EXPECT_EQ(shown.overall_gauge, static_cast<int>(std::stoull(shown.bytes_done) * 100 / total));
}

}

TEST_F(ProgressDialogTest, EncryptionAndDecryptionRunInsideTheDialogWithGaugesAndCountersMoving)
{
    struct Case {
        bool use_des;
        int checked;
        int unchecked;
    };
    const Case cases[] = { { false, id::cipher_srotor, id::cipher_des }, { true, id::cipher_des, id::cipher_srotor } };
    const std::uint64_t total = 30000 + 70000 + 45000;
    for (const Case& cipher : cases) {
        SCOPED_TRACE(cipher.use_des ? "DES" : "Z-Uvore");
        // The first pass leaves its archive behind, and the second must create its own.
        std::filesystem::remove(host(archive_on_disk));
        make_files(three_files);
        ObservingUi ui;
        Snapshot end;
        std::vector<int> checks;
        bool ok_enabled = false;
        bool end_pictures = false;
        std::string archive_field;
        // The controls are read while the dialog still exists; the comparisons wait until
        // run_dialog has returned.
        encrypt(three_files, cipher.use_des, [&](WindowHandle dialog) {
            end = snapshot(dialog);
            checks = { is_dlg_button_checked(dialog, cipher.checked), is_dlg_button_checked(dialog, cipher.unchecked) };
            ok_enabled = is_window_enabled(get_dlg_item(dialog, id::ok));
            archive_field = get_dlg_item_text(dialog, id::archive_file);
            end_pictures = shows_picture(dialog, id::left_picture, 106) && shows_picture(dialog, id::right_picture, 107);
        });

        ASSERT_GT(ui.snapshots.size(), 20u);
        std::vector<int> overall;
        std::set<int> file_positions;
        std::vector<std::string> remaining;
        std::set<std::string> current_files;
        int file_restarts = 0;
        for (std::size_t i = 0; i < ui.snapshots.size(); ++i) {
            const Snapshot& shown = ui.snapshots[i];
            // Before the counters are first filled in there is no number for stoull to read.
            if (shown.bytes_done.empty())
                continue;
            expect_consistent(shown, total);
            overall.push_back(shown.overall_gauge);
            file_positions.insert(shown.file_gauge);
            // Notes a value only when it changes. The current file is not counted as remaining, so
            // three files give 2, 1, 0.
            if (remaining.empty() || remaining.back() != shown.remaining_files)
                remaining.push_back(shown.remaining_files);
            current_files.insert(shown.current_file);
            // The file gauge should fall only when the next file starts, so three files give two
            // restarts.
            if (i > 0 && shown.file_gauge < ui.snapshots[i - 1].file_gauge)
                ++file_restarts;
        }
        EXPECT_TRUE(std::is_sorted(overall.begin(), overall.end()));
        // Positions in both halves show that the gauge moved through the run and did not jump from
        // 0 to 100.
        EXPECT_TRUE(std::any_of(overall.begin(), overall.end(), [](int p) { return p > 0 && p < 50; }));
        EXPECT_TRUE(std::any_of(overall.begin(), overall.end(), [](int p) { return p >= 50 && p < 100; }));
        EXPECT_GT(file_positions.size(), 10u);
        EXPECT_EQ(file_restarts, 2) << "the file gauge starts again with each file";
        EXPECT_EQ(remaining, (std::vector<std::string> { "2", "1", "0" }));
        EXPECT_EQ(current_files, (std::set<std::string> { "EINS.TXT", ansi("Müller.txt"), "DREI.BIN" }));

        EXPECT_EQ(end.status, "Erfolgreich beendet");
        EXPECT_EQ(end.overall_gauge, 100);
        EXPECT_EQ(end.bytes_remaining, "0");
        EXPECT_EQ(end.bytes_done, std::to_string(total));
        EXPECT_EQ(checks, (std::vector<int> { 1, 0 }));
        EXPECT_TRUE(ok_enabled);
        EXPECT_EQ(archive_field, ansi("C:\\Müller.vx2"));
        EXPECT_TRUE(end_pictures) << "the finishing tape and the podium";
        EXPECT_EQ(ui.reports, ui.pumps) << "with MT every report lets messages through";

        // The archive decrypts inside the dialog to the same bytes.
        std::vector<std::string> originals;
        // Kept in memory for the comparison, then deleted, so that decryption has to bring the
        // contents back from the archive.
        for (const auto& [name, size] : three_files) {
            originals.push_back(read_file(name));
            std::filesystem::remove(host(name));
        }
        std::filesystem::create_directories(host("OUT"));
        ASSERT_EQ(platform::change_current_directory("C:\\OUT"), platform::DosError {});
        select(three_files);
        state::operation_state().input_path = archive;
        state::operation_state().output_name = "C:\\OUT\\";
        // Deliberately the other cipher: the right button can be checked only if the dialog takes
        // the cipher from the archive member.
        state::operation_state().use_des = !cipher.use_des;
        // The later count of more than 20 snapshots is meant for the decryption alone.
        ui.snapshots.clear();
        std::vector<int> extraction_checks;
        run_dialog(state::operation_decrypt, [&](WindowHandle dialog) {
            end = snapshot(dialog);
            archive_field = get_dlg_item_text(dialog, id::archive_file);
            extraction_checks = { is_dlg_button_checked(dialog, cipher.checked),
                                  is_dlg_button_checked(dialog, cipher.unchecked) };
        });
        // The program has to leave OUT before the directory is removed below, and the next pass
        // starts from C:\.
        ASSERT_EQ(platform::change_current_directory("C:\\"), platform::DosError {});
        EXPECT_EQ(end.status, "Erfolgreich beendet");
        EXPECT_EQ(archive_field, ansi("C:\\Müller.vx2"));
        EXPECT_EQ(extraction_checks, (std::vector<int> { 1, 0 })) << "the member's cipher is shown";
        EXPECT_GT(ui.snapshots.size(), 20u);
        for (std::size_t i = 0; i < three_files.size(); ++i)
            EXPECT_EQ(read_file("OUT/" + three_files[i].first), originals[i]) << three_files[i].first;
        std::filesystem::remove_all(host("OUT"));
    }
}

TEST_F(ProgressDialogTest, WipeRunsInsideTheDialogWithBothCipherButtonsOffAndDisabled)
{
    // The selection uses DOS paths with a backslash, the host files below a slash; both name the
    // same file.
    const Files files = { { "ALT.TXT", 40000 }, { "SUB\\NOCH.TXT", 20000 } };
    make_file("ALT.TXT", 40000);
    make_file("SUB/NOCH.TXT", 20000);
    ObservingUi ui;
    select(files);
    std::vector<int> buttons;
    std::string status;
    run_dialog(state::operation_wipe, [&](WindowHandle dialog) {
        status = get_dlg_item_text(dialog, id::status);
        // The first two values are the checks, the last two the enabled states: wiping uses no
        // cipher.
        buttons = { is_dlg_button_checked(dialog, id::cipher_des), is_dlg_button_checked(dialog, id::cipher_srotor),
                    is_window_enabled(get_dlg_item(dialog, id::cipher_des)),
                    is_window_enabled(get_dlg_item(dialog, id::cipher_srotor)) };
        EXPECT_EQ(get_dlg_item_text(dialog, id::archive_file), "");
    });
    EXPECT_EQ(status, "Erfolgreich beendet");
    EXPECT_EQ(buttons, (std::vector<int> { 0, 0, 0, 0 }));
    EXPECT_FALSE(std::filesystem::exists(host("ALT.TXT")));
    EXPECT_FALSE(std::filesystem::exists(host("SUB/NOCH.TXT")));
    EXPECT_TRUE(std::any_of(ui.snapshots.begin(), ui.snapshots.end(),
                            [](const Snapshot& shown) { return shown.overall_gauge > 0 && shown.overall_gauge < 100; }));
}

TEST_F(ProgressDialogTest, AnOperationWithNothingToDoStillEndsWithSuccess)
{
    for (int operation : { state::operation_wipe, state::operation_encrypt }) {
        SCOPED_TRACE(operation);
        ObservingUi ui;
        // With nothing selected the total is 0, so expect_consistent, which divides by it, cannot
        // be used here.
        select({});
        state::operation_state().output_name = archive;
        std::string status;
        bool end_pictures = false;
        run_dialog(operation, [&](WindowHandle dialog) {
            status = get_dlg_item_text(dialog, id::status);
            end_pictures = shows_picture(dialog, id::left_picture, 106) && shows_picture(dialog, id::right_picture, 107);
        });
        EXPECT_EQ(status, "Erfolgreich beendet");
        EXPECT_TRUE(end_pictures);
    }
}

TEST_F(ProgressDialogTest, CancelAnsweredNoLetsTheOperationFinish)
{
    make_files(three_files);
    ObservingUi ui;
    std::string question;
    ui.on_pump = [&](int pump) {
        // The hook runs inside the operation, once per pump; picking one number makes it ask to
        // cancel a single time, early in the run.
        if (pump != 3)
            return;
        WindowHandle dialog = dialogs::progress_dialog();
        harness.expect_dialog(shell::message_dialog::warning_template, [&](UiHarness& h, WindowHandle warning) {
            question = h.text(warning, shell::message_dialog::warning_text);
            h.click(warning, shell::message_dialog::no_button);
        });
        // Queued and not clicked at once: the dialog handles it when messages are next let
        // through. The answer to the warning therefore has to be prepared first.
        harness.queue_click(dialog, id::cancel);
    };
    std::string status;
    bool end_pictures = false;
    encrypt(three_files, false, [&](WindowHandle dialog) {
        status = get_dlg_item_text(dialog, id::status);
        end_pictures = shows_picture(dialog, id::left_picture, 106) && shows_picture(dialog, id::right_picture, 107);
    });
    // 7 is the progress dialog and 4 the warning, in the order they opened.
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int> { 7, 4 }));
    EXPECT_EQ(question, ansi("Betätigen Sie den Ja-Schalter um die Operation abzubrechen !"));
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_EQ(status, "Erfolgreich beendet");
    EXPECT_TRUE(end_pictures);
    // An archive larger than the input shows that the operation went on through all three files
    // after the question.
    EXPECT_GT(std::filesystem::file_size(host(archive_on_disk)), 30000u + 70000u + 45000u);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ProgressDialogTest, CancelAnsweredYesStopsAtTheNextReportAndLeavesTheOldArchiveAlone)
{
    make_files(three_files);
    {
        // The block ends the first ObservingUi before the next one is created; its run leaves an
        // archive made from one file.
        ObservingUi ui;
        encrypt({ { "EINS.TXT", 30000 } }, false);
    }
    const std::string old_archive = read_file(archive_on_disk);
    // Two empty strings would compare equal at the end and prove nothing.
    ASSERT_FALSE(old_archive.empty());

    ObservingUi ui;
    int cancelled_at = 0;
    ui.on_pump = [&](int pump) {
        if (pump != 2)
            return;
        WindowHandle dialog = dialogs::progress_dialog();
        harness.expect_dialog(shell::message_dialog::warning_template, [](UiHarness& h, WindowHandle warning) {
            h.click(warning, shell::message_dialog::yes_button);
        });
        harness.queue_click(dialog, id::cancel);
        // Reports made up to the cancel request. The count must be the same at the end: the abort
        // has to be noticed right after this pump, before another report.
        cancelled_at = ui.reports;
    };
    // Appending works on the archive that already exists, so the later byte comparison shows that
    // an abort leaves it unchanged.
    state::operation_state().append_mode = true;
    Snapshot end;
    bool fallen = false;
    encrypt(three_files, true, [&](WindowHandle dialog) {
        end = snapshot(dialog);
        fallen = shows_picture(dialog, id::left_picture, 108) && shows_picture(dialog, id::right_picture, 108);
    });
    // The first 7 belongs to the run that made the old archive.
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int> { 7, 7, 4 }));
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(end.status, "Operation abgebrochen");
    EXPECT_TRUE(fallen) << "the fallen runner in both pictures";
    EXPECT_EQ(ui.reports, cancelled_at) << "no report after the one that saw the abort";
    EXPECT_LT(end.overall_gauge, 10);
    EXPECT_EQ(read_file(archive_on_disk), old_archive);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ProgressDialogTest, DialogKeysHaveNoEffectWhileTheOperationRuns)
{
    make_files(three_files);
    ObservingUi ui;
    bool open_after_ok = false;
    ui.on_pump = [&](int pump) {
        WindowHandle dialog = dialogs::progress_dialog();
        if (pump == 2) {
            // The queued keys go to the active window; if that were another one, the test would
            // pass without trying anything.
            EXPECT_EQ(get_active_window(), dialog) << "the keys go to the dialog";
            harness.queue_key(key::escape);
            harness.queue_key(key::enter);
        } else if (pump == 4) {
            // send_message returns after the dialog has handled the command, so the next line sees
            // whether OK closed it.
            send_message(dialog, MessageId::Command, id::ok, 0);
            open_after_ok = is_window(dialog) && dialogs::progress_dialog() == dialog;
        }
    };
    std::string status;
    encrypt(three_files, false, [&](WindowHandle dialog) { status = get_dlg_item_text(dialog, id::status); });
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int> { 7 })) << "Escape asked nothing";
    EXPECT_TRUE(open_after_ok) << "OK does nothing before the end";
    EXPECT_EQ(status, "Erfolgreich beendet");
}
