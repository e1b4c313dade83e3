/*
 * Checks when holding F1 brings up the help viewer for the setup dialog. A callback runs while
 * run_setup_dialog is open, and after each change of key or active window note_after lets time
 * pass and records whether help is shown; the six answers are compared once the dialog has closed.
 */
#include "dialogs/setup_dialog.h"
#include "platform/ui/internal/help_viewer.h"
#include "state/help_file_path.h"
#include "tests/dialogs/settings_dialog_fixture.h"

using namespace settings_dialog_test;

namespace {

bool help_shown()
{
    return platform::ui::help_viewer_view().has_value();
}

class HelpKeyPollingTest : public SettingsDialogFixture {
protected:
    void TearDown() override
    {
        // A test may end with the viewer still open, so it is closed while the base fixture still
        // stands.
        platform::ui::close_help_viewer();
        SettingsDialogFixture::TearDown();
    }
};

}

TEST_F(HelpKeyPollingTest, HeldF1AsksForTheSetupTopicOnEveryTickOnlyWhileTheDialogIsActive)
{
    state::build_help_file_path();
    WindowClass other_class;
    other_class.name = "HelpKeyOtherWindow";
    other_class.procedure = default_window_procedure;
    register_class(other_class);

    std::vector<bool> shown;
    auto note_after = [&](UiHarness& h, int milliseconds) {
        // Closing the viewer first makes each answer speak for its own interval: a viewer left
        // over from the step before would count as shown.
        platform::ui::close_help_viewer();
        h.pump_for(milliseconds);
        shown.push_back(help_shown());
    };
    // Has to be set up before run_setup_dialog, which returns only after the callback has clicked
    // Cancel.
    harness.expect_dialog(dialogs::setup_dialog_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        note_after(h, 150);                  // F1 up: nothing
        h.hold_key(key::f1);
        note_after(h, 150);                  // held in the active dialog
        note_after(h, 150);                  // and again while it stays down
        CreateParameters other_window;
        other_window.class_name = other_class.name;
        other_window.style = style::popup | style::visible;
        other_window.rectangle = { 0, 0, 40, 40 };
        WindowHandle other = create_window(other_window);
        set_active_window(other);
        note_after(h, 150);                  // held, but another window is active
        set_active_window(dialog);
        note_after(h, 150);                  // active again
        h.release_key(key::f1);
        note_after(h, 150);                  // released
        destroy_window(other);
        h.click(dialog, dialogs::setup_dialog_id::cancel);
    });
    dialogs::run_setup_dialog({});
    expect_no_failures();
    EXPECT_EQ(shown, (std::vector<bool> { false, true, true, false, true, false }));
}
