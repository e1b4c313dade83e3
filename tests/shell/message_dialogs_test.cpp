/*
 * Opens the warning, question and information dialogs for real and answers them with simulated
 * clicks and keys, checking return values, texts, and parent and enabled state when dialogs nest.
 * The dialogs are modal: the call that opens one returns only after a queued callback has pressed
 * a button, so expect_dialog has to come before it. Some tests go through ask() or a dialogs
 * object of their own, others through state::show_message, which uses the object registered in
 * SetUp. The last test opens no window and only parses the templates.
 */
#include "platform/ui/dialog_template.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "shell/message_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::Modifiers;
using platform::ui::testing::UiHarness;
using state::QuestionAnswer;

namespace {

class MessageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        // The dialogs are built from these templates, so nothing after this point makes sense if
        // one failed to load.
        ASSERT_TRUE(errors.empty()) << errors.front();
        // The state keeps only a pointer to this member; TearDown clears it before the member is
        // destroyed.
        state::set_message_dialogs(&m_dialogs);
    }
    void TearDown() override { state::set_message_dialogs(nullptr); }

    UiHarness harness;
    shell::DesktopMessageDialogs m_dialogs;
};

// Which template asks, which button the user presses, what the caller gets.
struct Answering {
    int template_number;
    int text_control;
    int button;
    int expected;
};

// Sends the current message text through the dialog that belongs to the template and turns the
// answer into a number. A number that is neither the warning nor the question goes to the
// information dialog, which has no answer; -2 stands for that.
int ask(int template_number)
{
    std::string text = state::message_text();
    shell::DesktopMessageDialogs dialogs;
    if (template_number == shell::message_dialog::warning_template)
        return dialogs.ask_warning(text) ? 1 : 0;
    if (template_number == shell::message_dialog::question_template)
        return static_cast<int>(dialogs.ask_question(text));
    dialogs.show_information(text);
    return -2;
}

}

TEST_F(MessageDialogsTest, EachButtonGivesItsResultAndTheDialogShowsTheText)
{
    // Each row names the template, the control that shows the text, the button pressed and the
    // number ask() must return.
    const Answering cases[] = {
        {4, 240, 6, 1},
        {4, 240, 7, 0},
        {11, 260, 6, static_cast<int>(QuestionAnswer::Yes)},
        {11, 260, 7, static_cast<int>(QuestionAnswer::No)},
        {11, 260, 224, static_cast<int>(QuestionAnswer::All)},
        {5, 241, 1, -2},
    };
    for (const Answering& answering : cases) {
        SCOPED_TRACE("template " + std::to_string(answering.template_number) + " button "
                     + std::to_string(answering.button));
        // The literal is split after \xDC because a hex escape takes every hex digit that follows,
        // and the "b" would be read as one.
        state::set_message_text("C:\\DATEN\\BRIEF.TXT existiert schon!  \xDC" "berschreiben ?");
        std::string shown;
        // The callback runs inside ask() below, while the locals it refers to are still alive.
        harness.expect_dialog(answering.template_number, [&](UiHarness& h, WindowHandle dialog) {
            shown = h.text(dialog, answering.text_control);
            h.click(dialog, answering.button);
        });
        EXPECT_EQ(ask(answering.template_number), answering.expected);
        EXPECT_EQ(shown, state::message_text());
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
        // Looks for the window itself, since a correct return value alone would not show that it
        // was destroyed.
        EXPECT_FALSE(harness.find_window_by_template(answering.template_number)) << "the dialog is gone";
    }
}

TEST_F(MessageDialogsTest, EscapeCloseAndThePictureDoNothingOnlyTheButtonsClose)
{
    struct Case {
        int template_number;
        int picture;
        int button;
    };
    const Case cases[] = {{4, 901, 7}, {5, 904, 1}, {11, 902, 7}};
    for (const Case& dialog_case : cases) {
        SCOPED_TRACE("template " + std::to_string(dialog_case.template_number));
        state::set_message_text("Text");
        // Collects one entry each after Escape, after the close request and after the click on the
        // picture.
        std::vector<bool> open_after;
        harness.expect_dialog(dialog_case.template_number, [&](UiHarness& h, WindowHandle dialog) {
            h.press_key(key::escape);
            // Compared with the handle and not just with "some window", so a dialog that closed
            // and opened again would not pass.
            open_after.push_back(h.find_window_by_template(dialog_case.template_number) == dialog);
            h.close_window(dialog);
            open_after.push_back(h.find_window_by_template(dialog_case.template_number) == dialog);
            h.click(dialog, dialog_case.picture);
            open_after.push_back(h.find_window_by_template(dialog_case.template_number) == dialog);
            // Only this click ends the modal call; without it ask() would not return.
            h.click(dialog, dialog_case.button);
        });
        ask(dialog_case.template_number);
        EXPECT_EQ(open_after, (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}

TEST_F(MessageDialogsTest, KeysReachTheButtonsThroughTheDialogManager)
{
    struct Case {
        int template_number;
        std::vector<std::function<void(UiHarness&)>> keys;
        int expected;
    };
    // Wraps a key stroke for later: nothing is pressed until the callback runs with the dialog
    // open.
    auto press = [](int virtual_key, Modifiers modifiers = {}) {
        return [virtual_key, modifiers](UiHarness& h) { h.press_key(virtual_key, modifiers); };
    };
    // Enter alone gives 1 in the warning, so the focus starts on its Yes button, and one Tab moves
    // it to No. In the question two Tabs reach No; a Tab with the first modifier set steps back,
    // which lands on All.
    const Case cases[] = {
        {4, {press(key::enter)}, 1},
        {4, {press('N', Modifiers{false, false, true})}, 0},
        {4, {press(key::tab), press(key::enter)}, 0},
        {11, {press('A', Modifiers{false, false, true})}, static_cast<int>(QuestionAnswer::All)},
        {11, {press(key::tab), press(key::tab), press(key::space)}, static_cast<int>(QuestionAnswer::No)},
        {11, {press(key::tab), press(key::tab), press(key::tab, Modifiers{true, false, false}), press(key::enter)},
         static_cast<int>(QuestionAnswer::All)},
    };
    for (const Case& key_case : cases) {
        SCOPED_TRACE("template " + std::to_string(key_case.template_number) + " case answer "
                     + std::to_string(key_case.expected));
        harness.expect_dialog(key_case.template_number, [&](UiHarness& h, WindowHandle) {
            for (const auto& key_press : key_case.keys)
                key_press(h);
        });
        EXPECT_EQ(ask(key_case.template_number), key_case.expected);
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }
}

// show_message returns 1 if it showed a dialog and 0 for a number without a text, here 0 and 200.
TEST_F(MessageDialogsTest, ShowMessageUsesTheInformationDialogOnlyForNumbersWithText)
{
    std::string shown;
    harness.expect_dialog(5, [&](UiHarness& h, WindowHandle dialog) {
        shown = h.text(dialog, 241);
        h.press_key(key::enter);
    });
    EXPECT_EQ(state::show_message(3), 1);
    EXPECT_EQ(shown, "Fehler beim \xD6" "ffnen der Eingabe Datei !");

    EXPECT_EQ(state::show_message(0), 0);
    EXPECT_EQ(state::show_message(200), 0);
    // A single entry proves that the two calls returning 0 opened nothing.
    EXPECT_EQ(harness.dialogs_seen(), std::vector<int>{5});
    EXPECT_TRUE(harness.failures().empty());
}

TEST_F(MessageDialogsTest, TheMessagesAddedSinceTheFirstTableShowOnTheDesktop)
{
    std::vector<std::string> shown;
    // Six answers for six calls: four plain numbers, then the same message with and without a file
    // name. The texts arrive in call order, so the last two are shown[4] and shown[5].
    for (int i = 0; i < 6; ++i) {
        harness.expect_dialog(5, [&](UiHarness& h, WindowHandle dialog) {
            shown.push_back(h.text(dialog, 241));
            h.press_key(key::enter);
        });
    }
    for (int number : { 20, 21, 24, 25 })
        EXPECT_EQ(state::show_message(number), 1) << number;
    EXPECT_EQ(state::show_message(state::message::wrong_password_or_damaged, "BRIEF.TXT"), 1);
    EXPECT_EQ(state::show_message(state::message::wrong_password_or_damaged), 1);
    // Guards the index accesses below, which need all six texts.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[4], "Falsches Passwort oder besch\xE4" "digte Daten: Die Datei BRIEF.TXT wird nicht geschrieben !");
    // Without a name the sentence closes up, with one space between "Datei" and "wird".
    EXPECT_EQ(shown[5], "Falsches Passwort oder besch\xE4" "digte Daten: Die Datei wird nicht geschrieben !");
    EXPECT_TRUE(harness.failures().empty());
}

// Stacks three modal dialogs, each opened from the callback of the one below it: information,
// warning, information. Every answer is queued inside the callback that is about to open the next
// dialog.
TEST_F(MessageDialogsTest, AMessageFromInsideADialogIsParentedToItAndDisablesIt)
{
    bool warning_answer = false;
    harness.expect_dialog(5, [&](UiHarness& outer, WindowHandle information) {
        outer.expect_dialog(4, [&](UiHarness& h, WindowHandle warning) {
            // No parent is passed to ask_warning; the new dialog has to attach itself to the one
            // already open.
            EXPECT_EQ(get_parent(warning), information);
            h.expect_dialog(5, [&](UiHarness& inner, WindowHandle nested) {
                EXPECT_EQ(get_parent(nested), warning);
                EXPECT_FALSE(is_window_enabled(warning));
                inner.click(nested, 1);
            });
            shell::DesktopMessageDialogs().show_information("innen");
            // The warning was disabled while the inner dialog was open and must accept input again
            // before its button can be clicked.
            EXPECT_TRUE(is_window_enabled(warning));
            h.click(warning, 6);
        });
        warning_answer = shell::DesktopMessageDialogs().ask_warning("Frage");
        // Comes last, because the information dialog has to stay open until the warning raised
        // from it has returned.
        outer.click(information, 1);
    });
    shell::DesktopMessageDialogs().show_information("au\xDF" "en");
    EXPECT_TRUE(warning_answer);
    // The record follows the order of opening, outermost dialog first.
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int>{5, 4, 5}));
    EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
}

TEST(DialogTemplates, EveryTemplateOfTheProgramReadsWithoutError)
{
    // Parses the texts directly, without the fixture or a harness. Each text must hold exactly one
    // dialog.
    for (std::string_view text : resources::vorlex20_dialog_texts()) {
        auto parse = parse_dialog_templates(text);
        EXPECT_TRUE(parse.errors.empty()) << parse.errors.front();
        EXPECT_EQ(parse.dialogs.size(), 1u);
    }
}
