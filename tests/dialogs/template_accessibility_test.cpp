#include "dialogs/gauge.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/pictures.h"
#include "shell/message_dialogs.h"
#include "tests/support/ui_harness.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;
using state::QuestionAnswer;

namespace {

const char* const message = "C:\\DATEN\\BRIEF.TXT existiert schon!  \xDC" "berschreiben ?";

QAccessibleInterface* accessible(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

std::string role_word(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Dialog: return "dialog";
    case QAccessible::PushButton: return "push button";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::StaticText: return "text";
    case QAccessible::Graphic: return "image";
    case QAccessible::ProgressBar: return "progress";
    case QAccessible::Border: return "frame";
    case QAccessible::Separator: return "line";
    case QAccessible::EditableText: return "edit";
    case QAccessible::List: return "list";
    default: return "role " + std::to_string(role);
    }
}

// A label is read without the "&" that marks its mnemonic letter.
std::string without_mnemonic(const std::string& text)
{
    std::string read;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        read += text[i];
    }
    return read;
}

std::string told_states(QAccessible::State state)
{
    std::string words;
    auto add = [&words](bool set, const char* word) {
        if (set)
            words += std::string(" ") + word;
    };
    add(state.disabled, "disabled");
    add(state.focused, "focused");
    add(state.defaultButton, "default");
    add(state.checked, "checked");
    return words;
}

// One line per control, in the order of the template: "id role "name" states actions".
std::vector<std::string> told_controls(WindowHandle dialog)
{
    std::vector<std::string> lines;
    for (WindowHandle child : child_windows(dialog)) {
        QAccessibleInterface* control = accessible(child);
        if (!control) {
            lines.push_back("no interface");
            continue;
        }
        // Frames, lines and the fixed labels of the progress dialog are checked in bulk below.
        if (get_dlg_ctrl_id(child) == -1)
            continue;
        QStringList actions = control->actionInterface() ? control->actionInterface()->actionNames() : QStringList();
        lines.push_back(std::to_string(get_dlg_ctrl_id(child)) + " " + role_word(control->role()) + " \""
                        + control->text(QAccessible::Name).toStdString() + "\"" + told_states(control->state())
                        + (actions.isEmpty() ? "" : " [" + actions.join(QLatin1Char(',')).toStdString() + "]"));
    }
    return lines;
}

struct TemplateTold {
    int template_number;
    const char* name;
    const char* description;
    std::vector<std::string> controls;
};

class TemplateAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(resources::register_vorlex20_pictures());
        ASSERT_TRUE(dialogs::register_gauge_class());
        state::set_message_dialogs(&m_dialogs);
        state::set_message_text(message);
    }
    void TearDown() override { state::set_message_dialogs(nullptr); }

    UiHarness harness;
    shell::DesktopMessageDialogs m_dialogs;
};

// Shows the template as the program does and ends it with -1 once looked at.
void look_at(UiHarness& harness, int template_number, const std::function<void(WindowHandle)>& look)
{
    harness.expect_dialog(template_number, [&](UiHarness&, WindowHandle dialog) {
        look(dialog);
        end_dialog(dialog, -1);
    });
    switch (template_number) {
    case shell::message_dialog::information_template:
        shell::DesktopMessageDialogs().show_information(message);
        break;
    case shell::message_dialog::warning_template:
        shell::DesktopMessageDialogs().ask_warning(message);
        break;
    case shell::message_dialog::question_template:
        shell::DesktopMessageDialogs().ask_question(message);
        break;
    default:
        dialog_box(template_number, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
        break;
    }
}

}

TEST_F(TemplateAccessibilityTest, EveryControlOfTheProgramsDialogsTellsItsRoleNameAndStates)
{
    const std::string press = " [Press]";
    const TemplateTold table[] = {
        {4, "Warnung", message,
         {"901 image \"\"", "240 text \"" + std::string(message) + "\"", "6 push button \"Ja\" focused default" + press,
          "7 push button \"Nein\"" + press}},
        {5, "Information", "",
         {"904 image \"\"", "241 text \"" + std::string(message) + "\"", "1 push button \"OK\" focused default" + press}},
        {11, "", message,
         {"902 image \"\"", "260 text \"" + std::string(message) + "\"", "6 push button \"ja\" focused default" + press,
          "224 push button \"alle\"" + press, "7 push button \"nein\"" + press}},
        {7, "Status Information", "",
         {"243 text \"\"", "225 text \"\"", "226 text \"\"", "244 text \"\"", "245 text \"\"", "246 text \"\"",
          "247 text \"\"", "248 text \"\"", "249 text \"\"", "250 progress \"\"", "251 progress \"\"",
          "276 radio button \"Z-Uvore\" [Toggle]", "275 radio button \"Data Encryption Standard (DES)\" [Toggle]",
          "905 image \"\"", "1 push button \"OK\" focused default" + press, "2 push button \"Abbrechen\"" + press,
          "906 image \"\""}},
        {9, "Dateien ausw\xE4hlen", "",
         {"252 edit \"Maske\" focused [SetFocus]", "216 push button \"Mask\"" + press, "227 text \"\"",
          "300 list \"Dateien\" [SetFocus]", "301 list \"Directories\" [SetFocus]",
          "218 push button \"Start Dir\"" + press, "210 push button \"Select Alle\"" + press,
          "211 push button \"Deselect Alle\"" + press, "215 push button \"Rekursiv\"" + press,
          "212 push button \"update\"" + press, "1 push button \"OK\" default" + press,
          "2 push button \"Abbrechen\"" + press, "998 push button \"Hilfe\"" + press,
          "302 list \"Ausgew\xE4hlte Dateien\" [SetFocus]", "254 text \"\"", "253 text \"\"",
          "209 push button \"Entfernen\"" + press, "208 push button \"Entfernen Alle\"" + press, "230 text \"\"",
          "500 image \"\""}},
    };
    for (const TemplateTold& told : table) {
        SCOPED_TRACE("template " + std::to_string(told.template_number));
        bool looked = false;
        look_at(harness, told.template_number, [&](WindowHandle dialog) {
            looked = true;
            QAccessibleInterface* window = accessible(dialog);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->role(), QAccessible::Dialog);
            EXPECT_EQ(window->text(QAccessible::Name).toStdString(), platform::ansi_to_utf8(told.name));
            EXPECT_EQ(window->text(QAccessible::Description).toStdString(), platform::ansi_to_utf8(told.description));
            std::vector<std::string> expected;
            for (const std::string& line : told.controls)
                expected.push_back(platform::ansi_to_utf8(line));
            EXPECT_EQ(told_controls(dialog), expected);
            for (WindowHandle child : child_windows(dialog)) {
                QAccessibleInterface* control = accessible(child);
                if (get_dlg_ctrl_id(child) != -1 || control->role() != QAccessible::StaticText)
                    continue;
                EXPECT_EQ(control->text(QAccessible::Name).toStdString(),
                          platform::ansi_to_utf8(without_mnemonic(get_window_text(child))));
            }
        });
        EXPECT_TRUE(looked);
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}

TEST_F(TemplateAccessibilityTest, GaugeTellsItsPercentage)
{
    look_at(harness, 7, [](WindowHandle dialog) {
        WindowHandle gauge = get_dlg_item(dialog, 250);
        send_message(gauge, dialogs::gauge_message::set_range, 200);
        send_message(gauge, dialogs::gauge_message::set_position, 50);
        QAccessibleInterface* control = accessible(gauge);
        ASSERT_NE(control->valueInterface(), nullptr);
        EXPECT_EQ(control->valueInterface()->currentValue().toInt(), 25);
        EXPECT_EQ(control->valueInterface()->maximumValue().toInt(), 100);
        EXPECT_EQ(control->text(QAccessible::Value).toStdString(), "25%");
        send_message(gauge, dialogs::gauge_message::step, 500);
        EXPECT_EQ(control->valueInterface()->currentValue().toInt(), 100) << "never past the end, as drawn";
        EXPECT_EQ(accessible(get_dlg_item(dialog, 251))->valueInterface()->currentValue().toInt(), 0);
    });
}

TEST_F(TemplateAccessibilityTest, PressingThroughTheInterfaceGivesWhatAClickGives)
{
    struct Case {
        int template_number;
        int button;
        int result;
    };
    const Case cases[] = {
        {shell::message_dialog::question_template, shell::message_dialog::yes_button, int(QuestionAnswer::Yes)},
        {shell::message_dialog::question_template, shell::message_dialog::all_button, int(QuestionAnswer::All)},
        {shell::message_dialog::warning_template, shell::message_dialog::yes_button, 1},
        {shell::message_dialog::warning_template, shell::message_dialog::no_button, 0},
    };
    auto ask = [](int template_number) {
        shell::DesktopMessageDialogs dialogs;
        if (template_number == shell::message_dialog::warning_template)
            return dialogs.ask_warning(message) ? 1 : 0;
        return static_cast<int>(dialogs.ask_question(message));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.template_number) + " button " + std::to_string(c.button));
        harness.expect_dialog(c.template_number, [&](UiHarness& h, WindowHandle dialog) { h.click(dialog, c.button); });
        int clicked = ask(c.template_number);

        harness.expect_dialog(c.template_number, [&](UiHarness&, WindowHandle dialog) {
            QAccessibleInterface* button = accessible(get_dlg_item(dialog, c.button));
            ASSERT_NE(button->actionInterface(), nullptr);
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        int pressed = ask(c.template_number);

        EXPECT_EQ(clicked, c.result);
        EXPECT_EQ(pressed, clicked);
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}
