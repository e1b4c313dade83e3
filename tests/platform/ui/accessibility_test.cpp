/*
 * Checks what an assistive program learns of the windows through Qt's accessibility interfaces and
 * what it can do with them: roles, names, states, text, list lines and actions. The fixture shows
 * one dialog and records each command as a pair of control id and notification code. A test asks
 * for a control's interface by id, acts on it, pumps the queue so that the posted click is carried
 * out, and compares the record. The last test needs no window and checks only how label lines are
 * parsed.
 */
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

// The label lines at the end name controls whose own text is empty or says too little. Field 203
// has no label, and its content "fest" must not be taken for a name.
const char* const fields_template = R"(
dialog 9401
caption "Zugang"
size 220 150
style popup caption
control -1  STATIC    4   4  60 10 "&Name:"   left
control 201 EDIT      4  14  80 12 ""         border tabstop oem-convert
control 202 EDIT      4  30  80 12 ""         border tabstop password
control 203 EDIT      4  46  80 12 "fest"     border read-only
control 300 LISTBOX 100   4 100 60 ""         notify border vscroll tabstop
control 301 BorCheck  4  70  80 12 "&Merken"  auto-checkbox tabstop
control 1   BorBtn    4  90  40 20 "&OK"      default tabstop
control 2   BorBtn   50  90  40 20 ""         tabstop disabled
control 902 BorBtn   96  90  20 20 ""         bitmap-only
control 500 BorBtn  120  90  20 20 "Suchen"   bitmap-only tabstop
control 210 BorBtn  150  90  40 20 "&alles"
label 201 "Name"
label 202 "Kennwort"
label 300 "Dateien"
label 210 "alles nach unten"
end
)";

// Gives null for a window without a widget. The interface belongs to Qt's cache, so the caller
// does not delete it.
QAccessibleInterface* accessible(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The states a person is told, as words.
std::string told_states(QAccessible::State state)
{
    std::string words;
    // Words come in the order of the calls below with one space between them, so a checked box
    // with the focus gives "focused checked". A state without a call here goes unnoticed.
    auto add = [&words](bool set, const char* word) {
        if (set)
            words += words.empty() ? word : std::string(" ") + word;
    };
    add(state.disabled, "disabled");
    add(state.focused, "focused");
    add(state.defaultButton, "default");
    add(state.checked, "checked");
    add(state.readOnly, "read-only");
    add(state.passwordEdit, "password");
    return words;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto errors = load_dialog_templates({fields_template});
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The answer false leaves the message to the dialog's usual handling; the procedure only
        // listens.
        dialog = create_dialog(9401, {}, [this](WindowHandle, MessageId id, WordParam word, LongParam long_parameter) {
            if (id == MessageId::Command)
                commands.push_back({static_cast<int>(word), notification_code(long_parameter)});
            return false;
        });
        ASSERT_TRUE(dialog);
        show_window(dialog, Show::Show);
        list_add_string(get_dlg_item(dialog, 300), "BRIEF.TXT");
        list_add_string(get_dlg_item(dialog, 300), "[..]");
        harness.pump();
        // Showing and filling the dialog can cause commands of its own. They are pumped out and
        // dropped, so a test counts only what it causes itself.
        commands.clear();
    }

    QAccessibleInterface* control(int id) const { return accessible(get_dlg_item(dialog, id)); }

    void press(QAccessibleInterface* target, const QString& action)
    {
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_NE(target->actionInterface(), nullptr);
        target->actionInterface()->doAction(action);
        harness.pump();
    }

    // Counts since SetUp, so a test that presses twice has to expect the sum.
    int count(int id, int code) const
    {
        int n = 0;
        for (const auto& [from, what] : commands)
            n += from == id && what == code ? 1 : 0;
        return n;
    }

    UiHarness harness;
    WindowHandle dialog;
    std::vector<std::pair<int, int>> commands;
};

}

TEST_F(AccessibilityTest, EveryControlTellsItsRoleNameAndStates)
{
    struct Told {
        int id;
        QAccessible::Role role;
        const char* name;
        const char* states;
    };
    // The first tabstop field, 201, has the focus when the dialog is shown, and no other control
    // may report it. The ampersand of a mnemonic is left out of the name: "&Merken" is told as
    // "Merken".
    const Told table[] = {
        {201, QAccessible::EditableText, "Name", "focused"},
        {202, QAccessible::EditableText, "Kennwort", "password"},
        {203, QAccessible::EditableText, "", "read-only"},
        {300, QAccessible::List, "Dateien", ""},
        {301, QAccessible::CheckBox, "Merken", ""},
        {1, QAccessible::PushButton, "OK", "default"},
        {2, QAccessible::PushButton, "Abbrechen", "disabled"},     // no text: the standard word of its id
        {902, QAccessible::Graphic, "", ""},
        {500, QAccessible::PushButton, "Suchen", ""},               // a face without frame, named by its text
        {210, QAccessible::PushButton, "alles nach unten", ""},     // its label says what its arrow shows
    };
    for (const Told& told : table) {
        SCOPED_TRACE(told.id);
        QAccessibleInterface* target = control(told.id);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->role(), told.role);
        EXPECT_EQ(target->text(QAccessible::Name).toStdString(), told.name);
        EXPECT_EQ(told_states(target->state()), told.states);
    }
    QAccessibleInterface* window = accessible(dialog);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Zugang");
    EXPECT_TRUE(window->text(QAccessible::Description).isEmpty()) << "the caption is shown, so it says enough";
    // The shortcut comes from the letter after the ampersand in the control's own text. Button 210
    // is named by its label, yet its text "&alles" still gives Alt+A.
    EXPECT_EQ(control(1)->text(QAccessible::Accelerator).toStdString(), "Alt+O");
    EXPECT_EQ(control(210)->text(QAccessible::Accelerator).toStdString(), "Alt+A") << "a label keeps the mnemonic";

    // Both changes must show in the states without pumping the queue, and field 201 has to give up
    // its "focused" in the same moment.
    set_focus(get_dlg_item(dialog, 301));
    send_message(get_dlg_item(dialog, 301), button_message::set_check, 1);
    EXPECT_EQ(told_states(control(301)->state()), "focused checked");
    EXPECT_EQ(told_states(control(201)->state()), "");
}

TEST_F(AccessibilityTest, PressingThroughTheInterfaceIsAClickThroughTheQueue)
{
    QAccessibleInterface* check = control(301);
    ASSERT_EQ(check->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    // doAction is called directly here, because press would pump the queue and hide that the click
    // is only posted.
    check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(count(301, notification::button_clicked), 0) << "nothing happens before the queue is read";
    harness.pump();
    EXPECT_EQ(count(301, notification::button_clicked), 1);
    EXPECT_TRUE(check->state().checked);
    EXPECT_EQ(get_focus(), get_dlg_item(dialog, 301)) << "as with the pointer, the box takes the focus";

    press(control(1), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(count(1, notification::button_clicked), 1);

    EXPECT_TRUE(control(2)->actionInterface()->actionNames().isEmpty()) << "a disabled button offers nothing";
    // A caller may ask for an action that was never offered, so the request itself has to be
    // without effect as well.
    control(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    harness.pump();
    EXPECT_EQ(count(2, notification::button_clicked), 0);
    EXPECT_TRUE(control(902)->actionInterface()->actionNames().isEmpty()) << "a picture has no action";

    // Only the dialog is disabled, not its button. The button must still ignore the press and
    // report itself disabled, since its parent takes no input. The count stays at the 1 from the
    // earlier press.
    enable_window(dialog, false);
    press(control(1), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(count(1, notification::button_clicked), 1) << "a disabled dialog takes no press";
    EXPECT_TRUE(control(1)->state().disabled);
}

TEST_F(AccessibilityTest, PasswordFieldTellsNothingOfItsText)
{
    harness.type(dialog, 202, "geheim");
    harness.type(dialog, 201, "abc");
    // The program can still read the password, so the empty answers below mean that the text is
    // withheld, not that the field is empty.
    ASSERT_EQ(harness.text(dialog, 202), "geheim");

    QAccessibleInterface* password = control(202);
    EXPECT_TRUE(password->text(QAccessible::Value).isEmpty());
    ASSERT_NE(password->textInterface(), nullptr);
    // The length is kept back too, since it alone would tell something of the password.
    EXPECT_EQ(password->textInterface()->characterCount(), 0);
    EXPECT_TRUE(password->textInterface()->text(0, 6).isEmpty());
    EXPECT_EQ(password->editableTextInterface(), nullptr);
    EXPECT_TRUE(password->state().passwordEdit);

    QAccessibleInterface* name = control(201);
    EXPECT_EQ(name->text(QAccessible::Value).toStdString(), "abc");
    // The end position is not included: text(1, 3) of "abc" is "bc". The cursor stands at 3,
    // behind the last typed letter.
    EXPECT_EQ(name->textInterface()->text(1, 3).toStdString(), "bc");
    EXPECT_EQ(name->textInterface()->cursorPosition(), 3);
    EXPECT_EQ(name->editableTextInterface(), nullptr) << "text reaches a field only through its rules";
}

TEST_F(AccessibilityTest, ALineShowsAndTellsOnlyWhatComesBeforeItsTab)
{
    const std::string line = "ZETT.TXT        5    \tC:\\TEXTE\\ZETT.TXT";
    WindowHandle box = get_dlg_item(dialog, 300);
    int index = static_cast<int>(list_add_string(box, line));
    std::string kept;
    list_get_text(box, index, kept);
    EXPECT_EQ(kept, line) << "the program reads the whole line back";
    // The child has the same index as the line in the list box. The blanks before the tab stay in
    // the name; the tab and the path behind it do not.
    EXPECT_EQ(control(300)->child(index)->text(QAccessible::Name).toStdString(), "ZETT.TXT        5    ");
}

TEST_F(AccessibilityTest, ListBoxTellsItsLinesAndTheSelectedOne)
{
    QAccessibleInterface* list = control(300);
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(), "BRIEF.TXT");
    EXPECT_EQ(list->child(1)->text(QAccessible::Name).toStdString(), "[..]");
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);
    EXPECT_EQ(list->child(1)->parent(), list);
    EXPECT_TRUE(list->text(QAccessible::Value).isEmpty()) << "nothing selected yet";

    // This interface is held across the selection and the deletion at the end, where its line,
    // index 1, goes away. It must still be able to answer isValid then.
    QAccessibleInterface* line = list->child(1);
    // Toggling a line only selects it: one selection change and no double click, unlike the press
    // further down.
    press(line, QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), "[..]");
    EXPECT_TRUE(line->state().selected);
    EXPECT_TRUE(line->state().focused);
    EXPECT_EQ(count(300, notification::list_selection_change), 1);
    EXPECT_EQ(count(300, notification::list_double_click), 0);

    // The press also moves the selection, so the list's value changes from "[..]" to "BRIEF.TXT".
    press(list->child(0), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list->text(QAccessible::Value).toStdString(), "BRIEF.TXT");
    EXPECT_EQ(count(300, notification::list_double_click), 1) << "activating a line is a double click";

    list_delete_string(get_dlg_item(dialog, 300), 1);
    EXPECT_EQ(list->childCount(), 1);
    EXPECT_FALSE(line->isValid()) << "a line that is gone says so";
}

TEST(DialogTemplateLabels, NameTheirControlAndAreCheckedLikeEveryLine)
{
    // Past the C++ escapes the line reads label 300 "Dateien \"alt\"", so a backslash before a
    // quote keeps it inside the text.
    TemplateParse parse = parse_dialog_templates("dialog 1\nlabel 300 \"Dateien \\\"alt\\\"\"\nend\n");
    ASSERT_TRUE(parse.errors.empty()) << parse.errors.front();
    EXPECT_EQ(parse.dialogs.at(0).labels.at(300), "Dateien \"alt\"");

    // An id that is no number, a text without quotes and a missing text all get the same message,
    // with the line counted from 1.
    const char* wrong[] = {"dialog 1\nlabel x \"a\"\nend\n", "dialog 1\nlabel 3 a\nend\n", "dialog 1\nlabel 3\nend\n"};
    for (const char* text : wrong) {
        TemplateParse bad = parse_dialog_templates(text);
        ASSERT_FALSE(bad.errors.empty()) << text;
        EXPECT_EQ(bad.errors.front(), "line 2: label needs: id \"text\"") << text;
    }
}
