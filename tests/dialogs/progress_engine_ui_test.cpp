#include "tests/dialogs/progress_fixture.h"

using namespace progress_test;

namespace {

constexpr std::chrono::milliseconds never = std::chrono::hours(1);

// The progress dialog without its modal loop: its start timer never fires
// unless a test lets messages through.
class ProgressEngineUiTest : public ProgressFixture {
protected:
    WindowHandle open_dialog()
    {
        WindowHandle dialog = create_dialog(id::template_number, {}, dialogs::RUNNERDLGPROC);
        show_window(dialog, Show::Show);
        return dialog;
    }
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
    EXPECT_EQ(colour(id::overall_gauge, get_foreground), dialogs::gauge_default_foreground());
}

TEST_F(ProgressEngineUiTest, RunnersAdvanceOnePhaseWithEveryReportedStep)
{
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
        dialogs::ProgressEngineUi ui(never);
        WindowHandle dialog = open_dialog();
        ASSERT_EQ(dialogs::progress_dialog(), dialog);
        for (int i = 0; i < step_case.steps; ++i) {
            if (step_case.through_reports)
                ui.send_progress_command(dialogs::progress_command::animation_step);
            else
                send_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
        }
        ui.show_pending_progress();
        EXPECT_TRUE(shows_phases(dialog, step_case.left, step_case.right));
        destroy_window(dialog);
    }
}

TEST_F(ProgressEngineUiTest, ReportsFasterThanTheScreenAreHeldBackAndShownWithTheirLatestValues)
{
    dialogs::ProgressEngineUi ui(never);
    WindowHandle dialog = open_dialog();
    ui.show_pending_progress();
    ui.set_field_text(id::bytes_remaining, "300");
    ui.set_field_text(id::bytes_remaining, "200");
    ui.set_gauge_position(id::overall_gauge, 40);
    ui.set_gauge_position(id::overall_gauge, 60);
    ui.send_progress_command(dialogs::progress_command::animation_step);
    post_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
    ui.pump_messages();

    Message waiting;
    EXPECT_EQ(get_dlg_item_text(dialog, id::bytes_remaining), "");
    EXPECT_EQ(gauge_position(dialog, id::overall_gauge), 0);
    EXPECT_FALSE(shows_phases(dialog, 1, 4));
    EXPECT_TRUE(peek_message(waiting, { dialog, MessageId::Command, MessageId::Command }, Peek::Keep))
        << "messages wait for the next display";

    ui.show_pending_progress();
    EXPECT_EQ(get_dlg_item_text(dialog, id::bytes_remaining), "200");
    EXPECT_EQ(gauge_position(dialog, id::overall_gauge), 60);
    EXPECT_TRUE(shows_phases(dialog, 1, 4));
}

TEST_F(ProgressEngineUiTest, PumpDispatchesUntilTheAbortFlagAndKeepsTheQuitForTheProgramLoop)
{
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
        dialogs::ProgressEngineUi ui(std::chrono::milliseconds{0});
        WindowHandle dialog = open_dialog();
        kill_timer(dialog, id::start_timer);
        state::operation_state().abort_flag = pump_case.abort_flag;
        if (pump_case.quit)
            post_quit_message(3);
        post_message(dialog, MessageId::Command, dialogs::progress_command::animation_step, 0);
        ui.pump_messages();
        EXPECT_EQ(shows_phases(dialog, 1, 4), pump_case.dispatched);
        Message quit;
        bool quit_waiting = peek_message(quit, { {}, MessageId::Quit, MessageId::Quit }, Peek::Remove);
        EXPECT_EQ(quit_waiting, pump_case.quit_kept);
        if (quit_waiting) {
            EXPECT_EQ(quit.word_parameter, 3u);
        }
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
    ui.set_progress_enabled(false);
    EXPECT_FALSE(is_window_enabled(dialog));
    ui.set_progress_enabled(true);
    EXPECT_TRUE(is_window_enabled(dialog));

    set_cursor(StandardCursor::Arrow);
    ui.show_wait_cursor();
    ui.show_wait_cursor();
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Wait);
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Arrow);
    ui.restore_cursor();
    EXPECT_EQ(current_cursor(), StandardCursor::Arrow);
}
