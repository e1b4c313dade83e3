/*
 * Opens the program's dialogs from their templates and checks what Qt's accessibility interface
 * tells about each window and its controls. The fixture loads the templates and registers pictures
 * and the gauge class; look_at() then shows one dialog by number and hands its window to a
 * callback, where told_controls() turns the children into lines of text to compare with a table.
 * Further tests check that edit fields and lists have labels, that a gauge reports percent, and
 * that pressing a button through the interface gives the same answer as a click. Expected texts
 * are written in the single-byte Windows character set and converted to UTF-8 before they are
 * compared.
 */
#include "dialogs/gauge.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog_template.h"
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

// Singled out because look_at() cannot show this one as a modal dialog: it lives as a child inside
// a main window.
constexpr int main_dialog_template = 1;

// The program's procedures, as far as this test looks: the dialog puts the focus on its first tab stop.
bool lets_the_dialog_set_the_focus(WindowHandle, MessageId message, WordParam, LongParam)
{
    return message == MessageId::InitDialog;
}

// The literal is split after \xDC because the next letter, b, is a hex digit and would otherwise
// be taken into the escape.
const char* const message = "C:\\DATEN\\BRIEF.TXT existiert schon!  \xDC" "berschreiben ?";

// Gives null for a window without a widget. The interface belongs to Qt, so callers only look at
// it and never delete it.
QAccessibleInterface* accessible(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// A role without a word of its own comes out as its number, so a control that changes its role
// still gives a mismatch that can be read in the test output.
std::string role_word(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Dialog: return "dialog";
    case QAccessible::Client: return "client";
    case QAccessible::PushButton: return "push button";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::EditableText: return "edit";
    case QAccessible::List: return "list";
    case QAccessible::StaticText: return "text";
    case QAccessible::Graphic: return "image";
    case QAccessible::ProgressBar: return "progress";
    case QAccessible::Border: return "frame";
    case QAccessible::Separator: return "line";
    default: return "role " + std::to_string(role);
    }
}

// A label is read without the "&" that marks its mnemonic letter.
std::string without_mnemonic(const std::string& text)
{
    std::string read;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and copying the next character unseen makes `&&` read as one `&`: for
        // `A && B` the first `&` is dropped and the second copied, giving `A & B`. An `&` at the
        // very end has nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        read += text[i];
    }
    return read;
}

// The order of the add() calls is the order of the words in a line, and the expected strings
// depend on it: a focused default button reads `focused default`, never the other way round.
// States not asked for here go unnoticed by the tests.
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
    add(state.passwordEdit, "password");
    add(state.extSelectable, "extended");
    return words;
}

// One line per control, in the order of the template: "id role "name" states actions".
std::vector<std::string> told_controls(WindowHandle dialog)
{
    std::vector<std::string> lines;
    for (WindowHandle child : child_windows(dialog)) {
        QAccessibleInterface* control = accessible(child);
        // A missing interface becomes a line of its own, so the comparison fails with a clear text
        // instead of a crash. This comes before the id check, so it also catches children with the
        // id -1.
        if (!control) {
            lines.push_back("no interface");
            continue;
        }
        // Frames, lines and the fixed labels of the progress dialog are checked in bulk below.
        if (get_dlg_ctrl_id(child) == -1)
            continue;
        // Labels and images may have no action interface; they get an empty list and then no
        // brackets at all. A complete line looks like `1 push button "OK" default [Press]`.
        // toStdString() yields UTF-8, which is why the expected lines are converted.
        QStringList actions = control->actionInterface() ? control->actionInterface()->actionNames() : QStringList();
        lines.push_back(std::to_string(get_dlg_ctrl_id(child)) + " " + role_word(control->role()) + " \""
                        + control->text(QAccessible::Name).toStdString() + "\"" + told_states(control->state())
                        + (actions.isEmpty() ? "" : " [" + actions.join(QLatin1Char(',')).toStdString() + "]"));
    }
    return lines;
}

// One row of the table: how the dialog window itself presents its role, name and description,
// followed by the lines told_controls() must return for its children, in the same order.
struct TemplateTold {
    int template_number;
    QAccessible::Role role;
    const char* name;
    const char* description;
    std::vector<std::string> controls;
};

// Sets up what the program's dialogs need before one can be opened. Failed assertions in SetUp()
// keep the test body from running, so the tests can rely on the templates being loaded and the
// gauge class being known.
class TemplateAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        // errors.front() is evaluated only when the assertion fails, so an empty list is never
        // asked for its first entry.
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(resources::register_vorlex20_pictures());
        ASSERT_TRUE(dialogs::register_gauge_class());
        // Only a pointer to the fixture's member is handed over, so TearDown() has to take it back
        // before the member is destroyed.
        state::set_message_dialogs(&m_dialogs);
        state::set_message_text(message);
    }
    void TearDown() override { state::set_message_dialogs(nullptr); }

    UiHarness harness;
    shell::DesktopMessageDialogs m_dialogs;
};

// Stands in for the main window, which hands the focus on to the main dialog.
MessageResult main_window_stand_in(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    // Each child gets the message with its parameters unchanged, and the default procedure still
    // sees it afterwards. Without this the edit field 225 would not be told as focused.
    if (message == MessageId::SetFocus)
        for (WindowHandle dialog : child_windows(window))
            send_message(dialog, MessageId::SetFocus, word, long_parameter);
    return default_window_procedure(window, message, word, long_parameter);
}

// The main dialog is a child that fills the main window's client area, made while the window is.
void look_at_main_dialog(UiHarness& harness, const std::function<void(WindowHandle)>& look)
{
    WindowClass frame_class;
    frame_class.name = "MainWindowForTheTable";
    frame_class.procedure = main_window_stand_in;
    register_class(frame_class);
    CreateParameters parameters;
    parameters.class_name = frame_class.name;
    parameters.style = style::overlapped | style::caption;
    parameters.rectangle = Rect{0, 0, 600, 500};
    WindowHandle frame = create_window(parameters);
    // Created modeless as a child of the frame while the frame is still hidden. The dialog is
    // shown first and the frame after it, so both appear together.
    WindowHandle dialog = create_dialog(main_dialog_template, frame, lets_the_dialog_set_the_focus);
    show_window(dialog, Show::Show);
    show_window(frame, Show::Show);
    // Waiting events are handled before the look, so that the focus has settled on its control and
    // the told states are final.
    harness.pump();
    look(dialog);
    // create_dialog() returned at once, so no modal loop has to be ended here as look_at() does
    // with end_dialog(); destroying the frame is enough.
    destroy_window(frame);
}

// Shows the template as the program does and ends it with -1 once looked at.
void look_at(UiHarness& harness, int template_number, const std::function<void(WindowHandle)>& look)
{
    if (template_number == main_dialog_template)
        return look_at_main_dialog(harness, look);
    // The callback is registered before the dialog is opened, because the calls below return only
    // after it has ended. `look` therefore runs while the dialog is open, and end_dialog() lets
    // the opening call return.
    harness.expect_dialog(template_number, [&](UiHarness&, WindowHandle dialog) {
        look(dialog);
        end_dialog(dialog, -1);
    });
    // The three message dialogs are opened through their own class, which fills in the message
    // text the table expects. The others get by with a procedure that only answers the first
    // message, so their fields and lists are seen without program data.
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
        dialog_box(template_number, {}, lets_the_dialog_set_the_focus);
        break;
    }
}

}

TEST_F(TemplateAccessibilityTest, EveryControlOfTheProgramsDialogsTellsItsRoleNameAndStates)
{
    // The leading space and the brackets match the ending told_controls() adds. In the table
    // buttons offer Press, check boxes and radio buttons Toggle, and enabled edit fields and lists
    // SetFocus.
    const std::string press = " [Press]";
    const std::string toggle = " [Toggle]";
    const std::string focus = " [SetFocus]";
    // Each row lists the children in template order and leaves out those with the id -1. Exactly
    // one line per row carries `focused`, the first tab stop. The warning and the question repeat
    // their message as the window's description, while the information dialog shows it in its text
    // control only.
    const TemplateTold table[] = {
        // The main dialog is the main window's client area; its lists are named by what they hold,
        // not by the path shown beside them.
        {1, QAccessible::Client, "", "",
         {"225 edit \"Eingabe Datei\" focused" + focus, "226 edit \"Ausgabe Datei\"" + focus,
          "290 radio button \"Auswahl\"" + toggle, "277 radio button \"Original\"" + toggle,
          "278 radio button \"Chiffriert\"" + toggle, "227 text \"\"", "300 list \"Dateien\"" + focus,
          "301 list \"Verzeichnisse und Laufwerke\"" + focus, "207 push button \"Select Files\"" + press,
          "201 push button \"Encrypt\"" + press, "200 push button \"DeCrypt\"" + press,
          "204 push button \"Wipe\"" + press, "202 push button \"Setup\"" + press,
          "214 push button \"Exit\"" + press, "228 text \"\"", "229 text \"\"",
          "275 radio button \"DES Engine\"" + toggle, "276 radio button \"S-Rotor\"" + toggle, "230 text \"\""}},
        {2, QAccessible::Dialog, "Passwort Eingabe", "",
         {"231 edit \"Passwort\" focused password" + focus, "232 edit \"Best\xE4tigung\" password" + focus,
          "233 edit \"Automatisch\" disabled", "226 push button \"Default\"" + press,
          "205 push button \"Make Key\"" + press, "1 push button \"OK\" default" + press,
          "2 push button \"Abbrechen\"" + press}},
        {8, QAccessible::Dialog, "Setup", "",
         {"289 check box \"Dateien nur l\xF6schen anstatt vernichten (Wipe)\" focused" + toggle,
          "287 check box \"Leere Verzeichnisse entfernen bei Vernichten (Wipe)\"" + toggle,
          "285 check box \"Ben\xF6tigte Verzeichnisse bei Dechiffrierung anlegen\"" + toggle,
          "291 check box \"Alle selektierten Dateien ohne weitere Abfrage chiffrieren\"" + toggle,
          "292 check box \"Alle selektierten Dateien ohne weitere Abfrage vernichten\"" + toggle,
          "294 check box \"Netzwerk Laufwerke f\xFCr tempor\xE4re Dateien benutzen\"" + toggle,
          "286 check box \"Regul\xE4rer MS-DOS Ausdruck \"" + toggle,
          "293 check box \"Erh\xF6htes Multitasking\"" + toggle, "288 check box \"Datei Extension\"" + toggle,
          "261 edit \"Datei Extension\"" + focus, "279 check box \"Vernichten (Wipe) \"" + toggle,
          "280 check box \"\xDC" "berschreiben\"" + toggle, "1 push button \"OK\" default" + press,
          "206 push button \"Save\"" + press, "2 push button \"Cancel\"" + press,
          "998 push button \"Help\"" + press}},
        {12, QAccessible::Dialog, "Ausgabe Verzeichnis bestimmen", "",
         {"301 list \"Verzeichnisse und Laufwerke\" focused" + focus, "227 text \"\"", "256 text \"\"",
          "255 text \"\"", "1 push button \"OK\" default" + press, "2 push button \"Abbrechen\"" + press}},
        {13, QAccessible::Dialog, "Dateien dechiffrieren", "",
         {"225 text \"\"", "303 list \"Dateien darin\" focused extended" + focus,
          "221 push button \"markierte nach unten\"" + press, "219 push button \"alles nach unten\"" + press,
          "220 push button \"Alles nach oben\"" + press, "222 push button \"markierte nach oben\"" + press,
          "285 check box \"Verzeichnisse anlegen\"" + toggle, "223 frame \"\"",
          "304 list \"Zu dechiffrierende Dateien\" extended" + focus, "254 text \"\"",
          "1 push button \"OK\" default" + press, "2 push button \"Abbrechen\"" + press,
          "998 push button \"Hilfe\"" + press}},
        {16, QAccessible::Dialog, "Benutzer Passwort", "",
         {"231 edit \"Passwort\" focused" + focus, "262 edit \"Ansicht\"" + focus,
          "227 push button \"Save  ask the old password to save\"" + press, "228 push button \"Ansicht\"" + press,
          "1 push button \"OK\" default" + press, "2 push button \"Abbrechen\"" + press}},
        {4, QAccessible::Dialog, "Warnung", message,
         {"901 image \"\"", "240 text \"" + std::string(message) + "\"", "6 push button \"Ja\" focused default" + press,
          "7 push button \"Nein\"" + press}},
        {5, QAccessible::Dialog, "Information", "",
         {"904 image \"\"", "241 text \"" + std::string(message) + "\"", "1 push button \"OK\" focused default" + press}},
        {11, QAccessible::Dialog, "", message,
         {"902 image \"\"", "260 text \"" + std::string(message) + "\"", "6 push button \"ja\" focused default" + press,
          "224 push button \"alle\"" + press, "7 push button \"nein\"" + press}},
        {7, QAccessible::Dialog, "Status Information", "",
         {"243 text \"\"", "225 text \"\"", "226 text \"\"", "244 text \"\"", "245 text \"\"", "246 text \"\"",
          "247 text \"\"", "248 text \"\"", "249 text \"\"", "250 progress \"\"", "251 progress \"\"",
          "276 radio button \"Z-Uvore\" [Toggle]", "275 radio button \"Data Encryption Standard (DES)\" [Toggle]",
          "905 image \"\"", "1 push button \"OK\" focused default" + press, "2 push button \"Abbrechen\"" + press,
          "906 image \"\""}},
        {15, QAccessible::Dialog, "Dateien chiffrieren", "",
         {"303 list \"Ausgew\xE4hlte Dateien\" focused extended" + focus, "221 push button \"markierte nach unten\"" + press,
          "219 push button \"alles nach unten\"" + press, "220 push button \"alles nach oben\"" + press,
          "222 push button \"markierte nach oben\"" + press, "254 text \"\"", "306 list \"Zu chiffrierende Dateien\" extended" + focus,
          "225 text \"\"", "226 text \"\"", "1 push button \"OK\" default" + press,
          "2 push button \"Abbrechen\"" + press, "998 push button \"Hilfe\"" + press}},
        {14, QAccessible::Dialog, "Dateien vernichten (Wipe)", "",
         {"303 list \"Ausgew\xE4hlte Dateien\" focused extended" + focus, "221 push button \"markierte nach unten\"" + press,
          "219 push button \"alles nach unten\"" + press, "220 push button \"alles nach oben\"" + press,
          "222 push button \"markierte nach oben\"" + press, "287 check box \"Leere Verzeichnisse entfernen\"" + toggle,
          "305 list \"Zu vernichtende Dateien\" extended" + focus, "254 text \"\"", "1 push button \"OK\" default" + press,
          "2 push button \"Abbrechen\"" + press, "998 push button \"Hilfe\"" + press}},
        {9, QAccessible::Dialog, "Dateien ausw\xE4hlen", "",
         {"252 edit \"Maske\" focused [SetFocus]", "216 push button \"Mask\"" + press, "227 text \"\"",
          "300 list \"Dateien\" extended [SetFocus]", "301 list \"Directories\" [SetFocus]",
          "218 push button \"Start Dir\"" + press, "210 push button \"Select Alle\"" + press,
          "211 push button \"Deselect Alle\"" + press, "215 push button \"Rekursiv\"" + press,
          "212 push button \"update\"" + press, "1 push button \"OK\" default" + press,
          "2 push button \"Abbrechen\"" + press, "998 push button \"Hilfe\"" + press,
          "302 list \"Ausgew\xE4hlte Dateien\" extended [SetFocus]", "254 text \"\"", "253 text \"\"",
          "209 push button \"Entfernen\"" + press, "208 push button \"Entfernen Alle\"" + press, "230 text \"\"",
          "500 image \"\""}},
    };
    for (const TemplateTold& told : table) {
        SCOPED_TRACE("template " + std::to_string(told.template_number));
        // Set inside the callback. Without it a dialog that never opened would run none of the
        // checks below and the row would pass unnoticed.
        bool looked = false;
        look_at(harness, told.template_number, [&](WindowHandle dialog) {
            looked = true;
            QAccessibleInterface* window = accessible(dialog);
            // A fatal assertion leaves only this lambda, so look_at() still closes the dialog and
            // the loop goes on with the next row.
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->role(), told.role);
            EXPECT_EQ(window->text(QAccessible::Name).toStdString(), platform::ansi_to_utf8(told.name));
            EXPECT_EQ(window->text(QAccessible::Description).toStdString(), platform::ansi_to_utf8(told.description));
            std::vector<std::string> expected;
            // The whole list is converted first and compared in one go, so a missing, extra or
            // misplaced control shows up as well as a wrong text.
            for (const std::string& line : told.controls)
                expected.push_back(platform::ansi_to_utf8(line));
            EXPECT_EQ(told_controls(dialog), expected);
            for (WindowHandle child : child_windows(dialog)) {
                QAccessibleInterface* control = accessible(child);
                // Picks the children told_controls() passed over and keeps those read as text;
                // frames and lines are skipped. Their expected name is not in the table but comes
                // from their own window text.
                if (get_dlg_ctrl_id(child) != -1 || control->role() != QAccessible::StaticText)
                    continue;
                EXPECT_EQ(control->text(QAccessible::Name).toStdString(),
                          platform::ansi_to_utf8(without_mnemonic(get_window_text(child))));
            }
        });
        EXPECT_TRUE(looked);
        // Checked in each round, so a failure noted by the harness is reported under the template
        // that caused it.
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}

// A field or list without a label is announced by its role alone.
TEST_F(TemplateAccessibilityTest, EveryFieldAndListOfTheProgramHasALabel)
{
    // Works on the loaded templates alone and opens no dialog, so it also covers templates the
    // table above does not list.
    for (int number : dialog_template_numbers()) {
        const DialogTemplate* dialog = find_dialog_template(number);
        ASSERT_NE(dialog, nullptr);
        for (const ControlTemplate& control : dialog->controls) {
            // Upper case on the template's side makes the comparison independent of how the
            // template spells the class name.
            QString class_name = QString::fromStdString(control.class_name).toUpper();
            if (class_name != QLatin1String(control_class::edit) && class_name != QLatin1String(control_class::list_box))
                continue;
            auto label = dialog->labels.find(control.id);
            // A control absent from the map and one with an empty label both fail. The test
            // against end() has to stand first, because the iterator may be read only when an
            // entry was found.
            EXPECT_TRUE(label != dialog->labels.end() && !label->second.empty())
                << "template " << number << " control " << control.id;
        }
    }
}

TEST_F(TemplateAccessibilityTest, GaugeTellsItsPercentage)
{
    look_at(harness, 7, [](WindowHandle dialog) {
        WindowHandle gauge = get_dlg_item(dialog, 250);
        // Position 50 in a range of 200 is 50 * 100 / 200 = 25 percent. The interface tells
        // percent and not raw positions, so its maximum stays 100 whatever range is set.
        send_message(gauge, dialogs::gauge_message::set_range, 200);
        send_message(gauge, dialogs::gauge_message::set_position, 50);
        QAccessibleInterface* control = accessible(gauge);
        ASSERT_NE(control->valueInterface(), nullptr);
        EXPECT_EQ(control->valueInterface()->currentValue().toInt(), 25);
        EXPECT_EQ(control->valueInterface()->maximumValue().toInt(), 100);
        EXPECT_EQ(control->text(QAccessible::Value).toStdString(), "25%");
        // A step of 500 leads far beyond the range of 200. The interface fetched earlier is asked
        // again and must give the new value, so it reads the gauge afresh and keeps no copy.
        send_message(gauge, dialogs::gauge_message::step, 500);
        EXPECT_EQ(control->valueInterface()->currentValue().toInt(), 100) << "never past the end, as drawn";
        // The second gauge in the same dialog got no messages and must still be at 0: each gauge
        // keeps its own range and position.
        EXPECT_EQ(accessible(get_dlg_item(dialog, 251))->valueInterface()->currentValue().toInt(), 0);
    });
}

TEST_F(TemplateAccessibilityTest, PressingThroughTheInterfaceGivesWhatAClickGives)
{
    // `result` is the answer as the number ask() returns, so yes or no and the three-way answer
    // fit into one table.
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
    // Both branches return int, which the deduced return type requires: a warning gives 1 or 0, a
    // question the number of its QuestionAnswer.
    auto ask = [](int template_number) {
        shell::DesktopMessageDialogs dialogs;
        if (template_number == shell::message_dialog::warning_template)
            return dialogs.ask_warning(message) ? 1 : 0;
        return static_cast<int>(dialogs.ask_question(message));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("template " + std::to_string(c.template_number) + " button " + std::to_string(c.button));
        // Every case runs twice, first with a click and then through the interface. The
        // expectation is registered anew each time, before ask() opens the dialog.
        harness.expect_dialog(c.template_number, [&](UiHarness& h, WindowHandle dialog) { h.click(dialog, c.button); });
        int clicked = ask(c.template_number);

        harness.expect_dialog(c.template_number, [&](UiHarness&, WindowHandle dialog) {
            QAccessibleInterface* button = accessible(get_dlg_item(dialog, c.button));
            ASSERT_NE(button->actionInterface(), nullptr);
            // The press has to end the dialog by itself, since nothing else in this callback
            // closes it. The button's interface is not used after this call.
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        int pressed = ask(c.template_number);

        // The click is held against the table and the press against the click, so a failure shows
        // which of the two ways went wrong.
        EXPECT_EQ(clicked, c.result);
        EXPECT_EQ(pressed, clicked);
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}
