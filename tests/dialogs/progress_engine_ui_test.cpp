/*
 * Drives the progress dialog and ProgressEngineUi directly, with no engine behind them, and checks
 * the outcome in the dialog's own controls. Most tests build a ui, open the dialog, make the calls
 * an engine would make, and then call show_pending_progress so that held-back values reach the
 * screen before they are read. The ui is not handed the window, so the dialog has to be open when
 * values are shown. Other tests check the gauge colours, the message pump with its abort and quit
 * handling, and the order in which cursors are restored.
 */
#include "tests/dialogs/progress_fixture.h"

using namespace progress_test;

namespace {

// An hour is far longer than a test takes, so reports that fall inside the interval stay held back
// until the test calls show_pending_progress itself.
constexpr std::chrono::milliseconds never = std::chrono::hours(1);

// The progress dialog without its modal loop: its start timer never fires
// unless a test lets messages through.
class ProgressEngineUiTest : public ProgressFixture {
protected:
    // Creating the dialog directly returns control to the test at once, whereas a modal run would
    // return only after the dialog had ended.
    WindowHandle open_dialog()
    {
        WindowHandle dialog = create_dialog(id::template_number, {}, dialogs::RUNNERDLGPROC);
        show_window(dialog, Show::Show);
        return dialog;
    }
    // Picture numbers are the phase plus 100, so phases 2 and 5 stand for pictures 102 and 105.
    // Both runners must match, which catches one moving without the other.
    bool shows_phases(WindowHandle dialog, int left, int right)
    {
        return shows_picture(dialog, id::left_picture, 100 + left) && shows_picture(dialog, id::right_picture, 100 + right);
    }
};

}

TEST_F(ProgressEngineUiTest, GaugesGetTheirColoursWhenTheDialogOpens)
{
    WindowHandle dialog = open_dialog();
    auto colour = [dialog](int gauge, MessageId message) {
        return static_cast<ColourRef>(send_dlg_item_message(dialog, gauge, message));
    };
    using dialogs::gauge_message::get_background;
    using dialogs::gauge_message::get_foreground;
    EXPECT_EQ(colour(id::file_gauge, get_background), colours::light_grey);
    EXPECT_EQ(colour(id::file_gauge, get_foreground), colours::red);
    EXPECT_EQ(colour(id::overall_gauge, get_background), colours::light_grey);
    // Only the file gauge is expected in red; the overall gauge has to report the gauge's own
    // default foreground.
    EXPECT_EQ(colour(id::overall_gauge, get_foreground), dialogs::gauge_default_foreground());
}

TEST_F(ProgressEngineUiTest, RunnersAdvanceOnePhaseWithEveryReportedStep)
{
    // The expected phases repeat after six steps, with the right runner three ahead: left is steps
    // % 6 and right is (steps + 3) % 6. For 11 steps that gives 5 and 14 % 6 = 2; 13 steps end on
    // 1 and 4, just like a single step.
    struct Case {
        bool through_reports;
        int steps;
        int left;
        int right;
    };
    const Case cases[] = {
        { false, 11, 5, 2 },
        { true, 11, 5, 2 },
        { true, 6, 0, 3 },
        { true, 1, 1, 4 },
        { true, 13, 1, 4 },
    };
    for (const Case& step_case : cases) {
        SCOPED_TRACE(::testing::Message() << (step_case.through_reports ? "reports " : "commands ") << step_case.steps);
        // A new ui and a new dialog for each case make the steps count from the starting phases,
        // not from where the previous case stopped.
        dialogs::ProgressEngineUi ui(never);
        WindowHandle dialog = open_dialog();
        // The ui was built before the dialog and receives no handle, so the dialog must have
        // registered itself as the current one for the reports to find it.
        ASSERT_EQ(dialogs::progress_dialog(), dialog);
        for (int i = 0; i < step_case.steps; ++i) {
            // Even an empty report counts as a step. The command is sent, not posted, so it has
            // been handled by the time the call returns.
            if (step_case.through_reports)
                ui.show_progress(engine::ProgressReport {});
            else
                send_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
        }
        // Steps from reports may still be held back by the hour-long interval; without this call
        // the pictures could lag behind the count.
        ui.show_pending_progress();
        EXPECT_TRUE(shows_phases(dialog, step_case.left, step_case.right));
        destroy_window(dialog);
    }
}

TEST_F(ProgressEngineUiTest, ReportsFasterThanTheScreenAreHeldBackAndShownWithTheirLatestValues)
{
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    // A display right before the reports puts both of them inside the hour that follows, so
    // neither is due to be shown.
    ui.show_pending_progress();
    ui.show_progress({ .bytes_remaining = 300, .overall_percent = 40 });
    ui.show_progress({ .bytes_remaining = 200, .overall_percent = 60 });
    // This step is posted, so it stays in the queue until something dispatches it. If the pump did
    // so, the runners would end three steps on, at 3 and 0, and the last check would fail.
    post_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
    ui.pump_messages();

    Message waiting;
    EXPECT_EQ(get_dlg_item_text(dialog, id::bytes_remaining), "");
    EXPECT_EQ(gauge_position(dialog, id::overall_gauge), 0);
    EXPECT_FALSE(shows_phases(dialog, 2, 5));
    // Peek::Keep leaves the message in the queue, so looking at it does not change what the rest
    // of the test sees.
    EXPECT_TRUE(peek_message(waiting, { dialog, MessageId::Command, MessageId::Command }, Peek::Keep))
        << "messages wait for the next display";

    ui.show_pending_progress();
    // The counter and the gauge take the last report's values, 200 and 60, without adding up or
    // showing 300 and 40. Only the animation counts both reports.
    EXPECT_EQ(get_dlg_item_text(dialog, id::bytes_remaining), "200");
    EXPECT_EQ(gauge_position(dialog, id::overall_gauge), 60);
    EXPECT_TRUE(shows_phases(dialog, 2, 5)) << "both reports' steps, not the waiting message";
}

TEST_F(ProgressEngineUiTest, AReportFillsTheCountersAndPercentagesAndTheGaugesStopAt100)
{
    // The numbers are shown as reported, while the gauge positions are capped: an overall
    // percentage of 150 reads "150" in the text but sets its gauge to 100. Zero bytes remaining
    // must read "0", not an empty text.
    struct Case {
        engine::ProgressReport report;
        int file_gauge;
        int overall_gauge;
    };
    const Case cases[] = {
        { { .bytes_remaining = 750, .bytes_done = 250, .file_bytes_done = 100, .overall_percent = 25, .file_percent = 40 },
          40, 25 },
        { { .bytes_remaining = 0, .bytes_done = 150, .file_bytes_done = 30, .overall_percent = 150, .file_percent = 300 },
          100, 100 },
    };
    // Both cases share one dialog, so the second also proves that its values replace those of the
    // first.
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    for (const Case& report_case : cases) {
        const engine::ProgressReport& report = report_case.report;
        SCOPED_TRACE(report.overall_percent);
        ui.show_progress(report);
        ui.show_pending_progress();
        Snapshot shown = snapshot(dialog);
        EXPECT_EQ(shown.bytes_remaining, std::to_string(report.bytes_remaining));
        EXPECT_EQ(shown.bytes_done, std::to_string(report.bytes_done));
        EXPECT_EQ(get_dlg_item_text(dialog, id::file_bytes_done), std::to_string(report.file_bytes_done));
        EXPECT_EQ(shown.overall_percent, std::to_string(report.overall_percent));
        EXPECT_EQ(shown.file_percent, std::to_string(report.file_percent));
        EXPECT_EQ(shown.file_gauge, report_case.file_gauge);
        EXPECT_EQ(shown.overall_gauge, report_case.overall_gauge);
    }
}

TEST_F(ProgressEngineUiTest, EachPhaseShowsItsTextInTheStatusLine)
{
    // Texts are compared as single-byte strings: \xF6 is one byte for the o with umlaut, not a
    // UTF-8 pair. The escape ends before the "s", which is no hexadecimal digit.
    struct Case {
        engine::Phase phase;
        std::string text;
    };
    using engine::Phase;
    const Case cases[] = {
        { Phase::Encrypting, "Chiffrieren" },
        { Phase::Storing, "Speichern" },
        { Phase::Copying, "Kopieren" },
        { Phase::Decrypting, "Dechiffrieren" },
        { Phase::Merging, "Mischen" },
        { Phase::Wiping, "Vernichten" },
        { Phase::Deleting, "einfaches L\xF6schen" },
        { Phase::RemovingDirectories, "Leere Verzeichnisse werden entfernt" },
    };
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    for (const Case& phase_case : cases) {
        ui.show_phase(phase_case.phase);
        ui.show_pending_progress();
        EXPECT_EQ(get_dlg_item_text(dialog, id::status), phase_case.text);
    }
}

TEST_F(ProgressEngineUiTest, TheCurrentFileTheRemainingFilesAndTheCipherReachTheirControls)
{
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    ui.show_current_file("..\\UNTER\\\xC4NDERN.TXT");
    ui.show_remaining_files(12);
    ui.show_pending_progress();
    EXPECT_EQ(get_dlg_item_text(dialog, id::current_file), "..\\UNTER\\\xC4NDERN.TXT");
    EXPECT_EQ(get_dlg_item_text(dialog, id::remaining_files), "12");

    // The cipher buttons are checked without show_pending_progress in between, so this call has to
    // take effect at once, even under the long interval. Choosing one cipher must also clear the
    // other.
    ui.show_cipher(engine::Cipher::Des);
    EXPECT_EQ(is_dlg_button_checked(dialog, id::cipher_des), 1);
    EXPECT_EQ(is_dlg_button_checked(dialog, id::cipher_srotor), 0);
    ui.show_cipher(engine::Cipher::Srotor);
    EXPECT_EQ(is_dlg_button_checked(dialog, id::cipher_des), 0);
    EXPECT_EQ(is_dlg_button_checked(dialog, id::cipher_srotor), 1);
}

TEST_F(ProgressEngineUiTest, PumpDispatchesUntilTheAbortFlagAndKeepsTheQuitForTheProgramLoop)
{
    // The abort flag keeps the posted step from being dispatched. A waiting quit does not, but it
    // must still be in the queue after the pump returns, so that the program's own loop can end.
    struct Case {
        bool abort_flag;
        bool quit;
        bool dispatched;
        bool quit_kept;
    };
    const Case cases[] = {
        { false, false, true, false },
        { true, false, false, false },
        { false, true, true, true },
    };
    for (const Case& pump_case : cases) {
        SCOPED_TRACE(::testing::Message() << "abort " << pump_case.abort_flag << " quit " << pump_case.quit);
        // With a zero interval the pump is not held back by the display rate, so only the abort
        // flag decides whether the step is dispatched.
        dialogs::ProgressEngineUi ui(std::chrono::milliseconds{0});
        WindowHandle dialog = open_dialog();
        // The pump lets messages through here, so the start timer has to go first; otherwise it
        // could fire and start the operation in the middle of the test.
        kill_timer(dialog, id::start_timer);
        state::operation_state().abort_flag = pump_case.abort_flag;
        if (pump_case.quit)
            post_quit_message(3);
        post_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
        ui.pump_messages();
        // Phases 1 and 4 are those after exactly one step, so the comparison also demands that an
        // aborted pump leaves the runners where they were.
        EXPECT_EQ(shows_phases(dialog, 1, 4), pump_case.dispatched);
        Message quit;
        bool quit_waiting = peek_message(quit, { {}, MessageId::Quit, MessageId::Quit }, Peek::Remove);
        EXPECT_EQ(quit_waiting, pump_case.quit_kept);
        if (quit_waiting) {
            // The exit code given to post_quit_message has to survive, not just the quit itself.
            EXPECT_EQ(quit.word_parameter, 3u);
        }
        // The flag is global and an undispatched step may still be queued. Both are cleared here,
        // or the next case would inherit them.
        state::operation_state().abort_flag = false;
        destroy_window(dialog);
        Message rest;
        while (peek_message(rest)) { }
    }
}

TEST_F(ProgressEngineUiTest, QuestionsDisableTheDialogAndTheCursorComesBackInOrder)
{
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    ui.set_question_open(true);
    EXPECT_FALSE(is_window_enabled(dialog));
    ui.set_question_open(false);
    EXPECT_TRUE(is_window_enabled(dialog));

    set_cursor(StandardCursor::Arrow);
    // Wait cursors nest: after two calls the first restore still leaves the wait cursor, and the
    // second brings back the arrow. A further restore with nothing left to undo changes nothing.
    ui.show_wait_cursor();
    ui.show_wait_cursor();
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Wait);
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Arrow);
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Arrow);
}
