/*
 * Drives dialogs built from text templates with simulated keys and clicks, and checks where the
 * focus goes, which buttons report a click and where a dialog appears. A fixture loads a template,
 * creates the dialog and logs its click notifications, so each keyboard test starts with the same
 * controls and the focus on the first field. The steps within a test build on one another, since
 * the focus left by one key decides what the next one does. The placement test stands apart and
 * creates its own owners and dialogs near the screen's edges.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/display_capabilities.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::Modifiers;
using platform::ui::testing::UiHarness;

namespace {

// The order of the lines matters: it is the tab order, and a label's mnemonic leads to the field
// that follows it. A group runs from a control marked "group" to the next one so marked, so 104 to
// 106 belong together and control 1 begins a new group. An ampersand marks the mnemonic letter.
const char* const controls_template = R"(
dialog 9201
caption "Steuerung"
size 200 140
style popup caption
control -1  STATIC    4   4  40 10 "&Name:"
control 101 EDIT     48   4  80 12 ""          border tabstop
control 102 EDIT     48  20  80 12 ""          border tabstop disabled
control 103 BorCheck  4  36  80 12 "&Kopie"    auto-checkbox tabstop
control 104 BorRadio  4  52  60 12 "&DES"      auto-radio group tabstop
control 105 BorRadio  4  64  60 12 "&Z-Uvore"  auto-radio
control 106 BorRadio  4  76  60 12 "&Keins"    radio
control 1   BorBtn    4 100  40 16 ""          default tabstop group
control 2   BorBtn   50 100  40 16 ""          tabstop
control 110 BorBtn   96 100  40 16 "&Los"      tabstop
end
)";

struct Command {
    int id;
    int code;
    bool operator==(const Command&) const = default;
};

class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Templates must be loaded before a dialog can be created by its number. The result lists
        // errors, so an empty list means success.
        auto errors = load_dialog_templates({controls_template});
        ASSERT_TRUE(errors.empty()) << errors.front();
        dialog = create_dialog(9201, {}, [this](WindowHandle, MessageId id, WordParam word, LongParam long_parameter) {
            // Returning true leaves the choice of the first focus to the dialog manager, which
            // takes the first usable tab stop.
            if (id == MessageId::InitDialog)
                return true;
            // Controls report various events through this one message, so just the clicks are
            // kept. Otherwise typing in an edit field could add entries too.
            if (id == MessageId::Command && notification_code(long_parameter) == notification::button_clicked)
                commands.push_back({static_cast<int>(word), notification_code(long_parameter)});
            return false;
        });
        ASSERT_TRUE(dialog);
        show_window(dialog, Show::Show);
        // Lets the messages caused by showing the dialog run out before a test sends its first
        // key.
        harness.pump();
    }

    int focused_id() const { return get_dlg_ctrl_id(get_focus()); }
    std::vector<int> command_ids() const
    {
        std::vector<int> ids;
        for (const Command& command : commands)
            ids.push_back(command.id);
        return ids;
    }

    WindowHandle dialog;
    std::vector<Command> commands;
    // Declared last and therefore destroyed first, while the command log that the dialog procedure
    // writes to still exists.
    UiHarness harness;
};

// The flags are positional: the first is Shift and the third is Alt.
Modifiers shift() { return Modifiers{true, false, false}; }
Modifiers alt() { return Modifiers{false, false, true}; }

}

TEST_F(DialogManagerTest, TabMovesBetweenUsableTabStopsBothWays)
{
    EXPECT_EQ(focused_id(), 101) << "the first tab stop takes the focus";
    struct Step {
        Modifiers modifiers;
        int focused;
    };
    // Each row starts from the focus the previous row left behind. From 104 the next stop is 1,
    // because 105 and 106 are reached with the arrow keys instead. The last two rows walk
    // backwards from 101 and so also test wrapping in that direction.
    const Step steps[] = {
        {{}, 103},        // 102 is disabled
        {{}, 104},        // one stop for the whole radio group
        {{}, 1},
        {{}, 2},
        {{}, 110},
        {{}, 101},        // round to the first
        {shift(), 110},
        {shift(), 2},
    };
    for (const Step& step : steps) {
        harness.press_key(key::tab, step.modifiers);
        EXPECT_EQ(focused_id(), step.focused);
    }
    // Tab moves the focus across buttons without pressing them.
    EXPECT_TRUE(commands.empty());
}

TEST_F(DialogManagerTest, EnterGoesToTheFocusedOrDefaultButtonEscapeIsCancel)
{
    harness.press_key(key::enter);                   // focus in the edit field: the default button
    harness.click(dialog, 110);                      // focus on "Los"
    harness.press_key(key::enter);
    harness.press_key(key::escape);
    // The entries in turn: Enter in the edit field presses the default button 1, the mouse click
    // presses 110, Enter presses 110 again because a focused button takes precedence over the
    // default, and Escape gives 2, the number for cancel.
    EXPECT_EQ(command_ids(), (std::vector<int>{1, 110, 110, 2}));

    commands.clear();
    enable_window(get_dlg_item(dialog, 1), false);
    // The focus goes back to the edit field because on a focused button Enter would press that
    // button and never reach the disabled default.
    set_focus(get_dlg_item(dialog, 101));
    harness.press_key(key::enter);
    EXPECT_TRUE(commands.empty()) << "a disabled default button gives no command";
    harness.click(dialog, 1);
    EXPECT_TRUE(commands.empty()) << "nor does a click on it";
}

TEST_F(DialogManagerTest, MnemonicsClickButtonsAndLeadFromLabelsToTheirFields)
{
    // Alt with the letter presses the button just as a click would, and so it gives the same
    // command.
    set_focus(get_dlg_item(dialog, 110));
    harness.press_key('L', alt());
    EXPECT_EQ(command_ids(), (std::vector<int>{110}));

    // For a check box the mnemonic does two things: it toggles the state and moves the focus
    // there.
    harness.press_key('K', alt());
    EXPECT_EQ(harness.check_state(dialog, 103), 1);
    EXPECT_EQ(focused_id(), 103);

    harness.press_key('N', alt());
    EXPECT_EQ(focused_id(), 101) << "a label's mnemonic leads to the field after it";

    // The focus is still in the edit field from the step before. The letter belongs to radio
    // button 105 as well, so its state is checked to show that the field kept the character.
    harness.type_characters("z");
    EXPECT_EQ(harness.text(dialog, 101), "z") << "a field takes its letters itself";
    EXPECT_EQ(harness.check_state(dialog, 105), 0);

    // A push button has no use for characters, so here the same letter is free to act as a
    // mnemonic.
    set_focus(get_dlg_item(dialog, 2));
    harness.type_characters("z");
    EXPECT_EQ(harness.check_state(dialog, 105), 1) << "outside a field the letter alone is a mnemonic";
}

TEST_F(DialogManagerTest, ArrowsMoveInsideARadioGroupAndCheckAutomaticButtons)
{
    // The click gives the group a checked button to start from, so that the next arrow key has
    // something to uncheck.
    harness.click(dialog, 104);
    EXPECT_EQ(harness.check_state(dialog, 104), 1);
    // The arrow moves the focus and, on an automatic radio button, checks the new one and clears
    // the previous one.
    harness.press_key(key::down);
    EXPECT_EQ(focused_id(), 105);
    EXPECT_EQ(harness.check_state(dialog, 105), 1);
    EXPECT_EQ(harness.check_state(dialog, 104), 0);
    harness.press_key(key::down);
    EXPECT_EQ(focused_id(), 106);
    EXPECT_EQ(harness.check_state(dialog, 106), 0) << "a radio button that is not automatic stays as it is";
    // Button 106 is the last of its group, because control 1 starts another. Down therefore
    // returns to 104, and Up from there goes back to 106.
    harness.press_key(key::down);
    EXPECT_EQ(focused_id(), 104) << "the group wraps round";
    harness.press_key(key::up);
    EXPECT_EQ(focused_id(), 106);
}

TEST_F(DialogManagerTest, LettersTypedAheadOfATabLandWhereTheTabMovedTheFocus)
{
    // With 102 enabled, Tab leads from one edit field to another. Otherwise it would land on the
    // check box, where the letters could not be read back.
    enable_window(get_dlg_item(dialog, 102), true);
    // The key is put in the queue ahead of the letters. Each letter must go to the window that has
    // the focus when it is taken out, not to the one that had it when it was typed.
    harness.queue_key(key::tab);
    harness.type_characters("ab");
    EXPECT_EQ(focused_id(), 102);
    EXPECT_EQ(get_dlg_item_text(dialog, 101), "");
    EXPECT_EQ(get_dlg_item_text(dialog, 102), "ab");
}

TEST_F(DialogManagerTest, ModelessDialogGetsItsKeysOnlyThroughIsDialogMessage)
{
    Message message;
    harness.queue_key(key::tab);
    // Nothing is dispatched here, so the focus can move only because the call itself handles the
    // key. True means the message is used up and must not be dispatched again.
    while (peek_message(message)) {
        EXPECT_TRUE(is_dialog_message(dialog, message));
    }
    EXPECT_EQ(focused_id(), 103);

    WindowClass other_class;
    other_class.name = "Elsewhere";
    other_class.procedure = default_window_procedure;
    register_class(other_class);
    CreateParameters parameters;
    parameters.class_name = "Elsewhere";
    parameters.style = style::popup;
    WindowHandle other = create_window(parameters);
    // The message is filled in by hand and carries the same Tab key as before, so the window it is
    // addressed to is what makes the difference.
    message.window = other;
    message.id = MessageId::KeyDown;
    message.word_parameter = key::tab;
    EXPECT_FALSE(is_dialog_message(dialog, message)) << "messages of other windows are not the dialog's";
    EXPECT_EQ(focused_id(), 103);
}

namespace {

// Placed left of its owner, as the file selection dialog is.
const char* const left_of_owner_template = R"(
dialog 9202
caption "Links"
at -20 0
size 120 80
style popup caption modal-frame
control 1   BorBtn    4  60  40 16 ""          default tabstop
end
)";

// Makes an owner of 60 by 60 pixels at a given point on the screen. The class is registered on the
// first call and reused after that, because the placement test calls this once per case.
WindowHandle owner_at(Point origin)
{
    WindowClass owner_class;
    owner_class.name = "DialogOwner";
    owner_class.procedure = default_window_procedure;
    if (!is_class_registered(owner_class.name))
        register_class(owner_class);
    CreateParameters parameters;
    parameters.class_name = owner_class.name;
    parameters.style = style::popup;
    parameters.rectangle = Rect{origin.x, origin.y, origin.x + 60, origin.y + 60};
    return create_window(parameters);
}

}

// Whatever the template says, every control of a dialog can be reached on the screen.
TEST(DialogPlacementTest, ADialogThatWouldLeaveTheScreenIsMovedOntoIt)
{
    UiHarness harness;
    auto errors = load_dialog_templates({left_of_owner_template});
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<Rect> screens = screen_rectangles();
    ASSERT_FALSE(screens.empty());
    const Rect screen = screens.front();
    // Handles nothing, so the position that is measured comes from the template and the dialog
    // manager alone.
    auto no_procedure = [](WindowHandle, MessageId, WordParam, LongParam) { return false; };

    enum class Expected { AsPlaced, AtLeftEdge, AtRightEdge, AtBottomEdge };
    struct Case {
        const char* where;
        Point owner;
        Expected expected;
    };
    // The template puts the dialog 20 units left of its owner. In the middle of the screen that
    // fits, and at an edge the dialog must be pushed back just far enough to touch that edge.
    const Case cases[] = {
        {"owner in the middle", {screen.left + 200, screen.top + 100}, Expected::AsPlaced},
        {"owner at the left edge", {screen.left, screen.top + 100}, Expected::AtLeftEdge},
        {"owner at the right edge", {screen.right - 30, screen.top + 100}, Expected::AtRightEdge},
        {"owner at the bottom edge", {screen.left + 200, screen.bottom - 10}, Expected::AtBottomEdge},
    };
    for (const Case& placement : cases) {
        SCOPED_TRACE(placement.where);
        WindowHandle owner = owner_at(placement.owner);
        ASSERT_TRUE(owner);
        WindowHandle dialog = create_dialog(9202, owner, no_procedure);
        ASSERT_TRUE(dialog);
        Rect shown = get_window_rect(dialog);
        EXPECT_GE(shown.left, screen.left);
        EXPECT_GE(shown.top, screen.top);
        EXPECT_LE(shown.right, screen.right);
        EXPECT_LE(shown.bottom, screen.bottom);
        // The template's position counts from the owner's client area, so the comparison needs
        // that corner in screen coordinates.
        Point origin = client_to_screen(owner, Point{0, 0});
        switch (placement.expected) {
        case Expected::AsPlaced:
            EXPECT_LT(shown.left, origin.x) << "left of its owner, as the template says";
            EXPECT_EQ(shown.top, origin.y);
            break;
        case Expected::AtLeftEdge:
            EXPECT_EQ(shown.left, screen.left);
            // The correction is sideways only, and the height given by the template is kept.
            EXPECT_EQ(shown.top, origin.y);
            break;
        case Expected::AtRightEdge:
            EXPECT_EQ(shown.right, screen.right);
            break;
        case Expected::AtBottomEdge:
            EXPECT_EQ(shown.bottom, screen.bottom);
            break;
        }
        // The dialog goes before its owner, since destroying an owner also destroys the windows it
        // owns and would leave a stale handle here.
        destroy_window(dialog);
        destroy_window(owner);
    }
}
