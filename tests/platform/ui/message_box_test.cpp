/*
 * Runs message boxes to their end and checks their texts, buttons, icon, keys and result, and what
 * they do to other windows. Since message_box returns only after it has been answered, `show`
 * first leaves a handler with the harness; the handler notes the contents in a Shown, and then the
 * test's own `answer` closes the box.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;
namespace box = message_box_style;

namespace {

// What a box displayed, copied while it was open, because its controls cannot be asked after
// message_box returns.
struct Shown {
    std::string text;
    std::string caption;
    std::vector<int> buttons;   // by id
    bool icon = false;
};

// Shows a box, notes what it shows and answers it with `answer`.
int show(UiHarness& harness, std::uint32_t style, Shown& shown, std::function<void(UiHarness&, WindowHandle)> answer,
         WindowHandle owner = {})
{
    // Must be set up before message_box is called, which blocks. Holding `shown` by reference is
    // fine because the handler runs inside that call.
    harness.expect_dialog(message_box_template_number, [&shown, answer](UiHarness& h, WindowHandle dialog) {
        shown.text = h.text(dialog, message_box_text_id);
        shown.caption = get_window_text(dialog);
        // Collects the buttons in ascending id order, so the lists in the test cases have to be in
        // that order too: Cancel comes before Yes and No.
        for (int id = id_ok; id <= id_no; ++id) {
            if (get_dlg_item(dialog, id))
                shown.buttons.push_back(id);
        }
        shown.icon = static_cast<bool>(get_dlg_item(dialog, message_box_icon_id));
        answer(h, dialog);
    });
    return message_box(owner, "Wirklich?", "Frage", style);
}

void press(UiHarness& h, int key_code)
{
    h.press_key(key_code);
}

}

TEST(MessageBox, ButtonSetsDefaultsAndKeys)
{
    UiHarness harness;
    struct Case {
        const char* what;
        std::uint32_t style;
        std::vector<int> buttons;
        int key_code;
        // 0 stands for a key that must not close the box. For Escape on Yes/No the handler finds
        // the box still open and clicks No so that message_box can return, and the expected result
        // becomes id_no.
        int result;
    };
    const std::vector<Case> cases = {
        { "OK takes Enter", box::ok, { id_ok }, key::enter, id_ok },
        { "OK alone takes Escape", box::ok, { id_ok }, key::escape, id_ok },
        { "Yes is the first default", box::yes_no, { id_yes, id_no }, key::enter, id_yes },
        { "No as default", box::yes_no | box::default_button_2, { id_yes, id_no }, key::enter, id_no },
        { "Escape means nothing without Cancel", box::yes_no, { id_yes, id_no }, key::escape, 0 },
        { "Escape is Cancel", box::yes_no_cancel, { id_cancel, id_yes, id_no }, key::escape, id_cancel },
        { "third default", box::abort_retry_ignore | box::default_button_3, { id_abort, id_retry, id_ignore },
          key::enter, id_ignore },
    };
    for (const Case& c : cases) {
        // A new one for each case, since `show` appends to the button list.
        Shown shown;
        int result = show(harness, c.style | box::icon_exclamation, shown, [&c](UiHarness& h, WindowHandle dialog) {
            press(h, c.key_code);
            if (c.result == 0 && h.find_window_by_template(message_box_template_number) == dialog)
                h.click(dialog, id_no);
        });
        EXPECT_EQ(shown.buttons, c.buttons) << c.what;
        EXPECT_EQ(result, c.result == 0 ? id_no : c.result) << c.what;
        EXPECT_EQ(shown.text, "Wirklich?");
        EXPECT_EQ(shown.caption, "Frage");
        EXPECT_TRUE(shown.icon);
    }
    EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
}

TEST(MessageBox, WithoutAnOwnerItKeepsTheOtherWindowsDisabledAndGivesTheKeyboardBack)
{
    UiHarness harness;
    ASSERT_TRUE(register_class({ "Fenster", default_window_procedure, StandardCursor::Arrow, BackgroundBrush::White }));
    CreateParameters parameters;
    parameters.class_name = "Fenster";
    parameters.style = style::popup | style::caption;
    parameters.rectangle = Rect{ 10, 10, 200, 100 };
    WindowHandle other = create_window(parameters);
    show_window(other, Show::Normal);
    set_active_window(other);
    // Starts as true so that the check for false fails if the handler does not run.
    bool enabled_meanwhile = true;
    Shown shown;
    int result = show(harness, box::ok, shown, [&](UiHarness& h, WindowHandle dialog) {
        enabled_meanwhile = is_window_enabled(other);
        h.click(dialog, id_ok);
    });
    EXPECT_EQ(result, id_ok);
    EXPECT_FALSE(enabled_meanwhile);
    EXPECT_TRUE(is_window_enabled(other));
    // The box took the activation while it was open, so it has to be handed back to the window
    // that had it.
    EXPECT_EQ(get_active_window(), other);
    EXPECT_FALSE(shown.icon);
    EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
}
