/*
 * Checks accelerator tables at two levels: the parser, which turns text into entries and names the
 * line of a fault, and the message loop, where a queued key is offered to the table, then to the
 * dialog, and only then dispatched. ProgramWindow builds the window, menu and dialog and records
 * the commands that arrive. The tests create a UiHarness before it, queue keys through the
 * harness, run the loop and compare the record.
 */
#include "platform/ui/accelerator.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::Modifiers;
using platform::ui::testing::UiHarness;

namespace {

// Commands 900 and 901 also stand in help_menu, while 902 and 903 are in no menu, so accelerators
// are tried with and without a menu item of the same number.
const char* const test_keys = R"(
accelerators Keys
key F1      900
key F2      901  shift control
key "a"     902  alt
key Delete  903
end
)";

const char* const help_menu = R"(
menu HELPMENU
popup "F1=&Hilfe"
    item 900 "&Inhalt"
    item 901 "&Suchen"
end
end
)";

const char* const main_dialog_template = R"(
dialog 9301
size 100 40
style child visible
control 10 BorBtn 8 8 40 14 "&Weiter" tabstop
end
)";

// The comparison covers the long parameter too, which is how a test tells an accelerator's command
// from a menu choice.
struct Received {
    MessageId id;
    WordParam word;
    LongParam long_parameter;
    bool operator==(const Received&) const = default;
};

// The program's shape: a top-level window with a menu, a modeless dialog on
// it, and the loop that offers each message to the accelerators, then to
// the dialog, then translates and dispatches it.
class ProgramWindow {
public:
    ProgramWindow()
    {
        EXPECT_TRUE(load_menu_resources({help_menu}).empty());
        EXPECT_TRUE(load_accelerator_resources({test_keys}).empty());
        EXPECT_TRUE(load_dialog_templates({main_dialog_template}).empty());
        WindowClass window_class;
        window_class.name = "AcceleratorTestWindow";
        // The procedure holds a pointer to this object, so the object must stay in place as long
        // as its window receives messages.
        window_class.procedure = [this](WindowHandle window, MessageId id, WordParam word, LongParam long_parameter) {
            if (id == MessageId::Command)
                commands.push_back({id, word, long_parameter});
            return default_window_procedure(window, id, word, long_parameter);
        };
        EXPECT_TRUE(register_class(window_class));
        // The resource is written HELPMENU, and the table Keys is asked for as "keys" below: names
        // are found whatever their case.
        EXPECT_TRUE(set_class_menu("AcceleratorTestWindow", "HelpMenu"));
        CreateParameters parameters;
        parameters.class_name = "AcceleratorTestWindow";
        parameters.style = style::overlapped | style::caption | style::system_menu;
        parameters.rectangle = Rect{20, 20, 320, 220};
        window = create_window(parameters);
        dialog = create_dialog(9301, window, [this](WindowHandle, MessageId id, WordParam word, LongParam) {
            if (id == MessageId::Command)
                dialog_commands.push_back(static_cast<int>(word));
            return id == MessageId::Command;
        });
        show_window(window, Show::Normal);
        // The focus starts on the dialog's button, so the keys are aimed at a control inside the
        // dialog and must still find the outer window's table.
        set_focus(get_dlg_item(dialog, 10));
        table = load_accelerators("keys");
    }

    void run_loop()
    {
        Message message;
        // The loop ends when the queue is empty; the limit of 1000 keeps messages that breed new
        // ones from hanging the test.
        for (int handled = 0; handled < 1000 && peek_message(message); ++handled) {
            // A translated key goes no further. Passed on as well, it would also reach the control
            // with the focus.
            if (translate_accelerator(window, table, message)) {
                ++translated;
                continue;
            }
            if (is_dialog_message(dialog, message))
                continue;
            translate_message(message);
            dispatch_message(message);
        }
    }

    WindowHandle window;
    WindowHandle dialog;
    AcceleratorTable table;
    std::vector<Received> commands;
    std::vector<int> dialog_commands;
    int translated = 0;
};

// The expected form of an accelerator's command: the low half of the long parameter is 0 and the
// high half holds accelerator_command. A menu choice has 0 for the whole.
Received from_accelerator(int command)
{
    return {MessageId::Command, static_cast<WordParam>(command), make_long(0, accelerator_command)};
}

}

TEST(AcceleratorTable, ReadsKeysModifiersAndCharacters)
{
    AcceleratorParse parse = parse_accelerator_tables(test_keys);
    // errors.front() is evaluated only when the assertion fails, which is just when the list has
    // an element.
    ASSERT_TRUE(parse.errors.empty()) << parse.errors.front();
    ASSERT_EQ(parse.tables.size(), 1u);
    const auto& entries = parse.tables[0].entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, key::f1);
    EXPECT_TRUE(entries[0].virtual_key);
    EXPECT_FALSE(entries[0].shift || entries[0].control || entries[0].alt);
    EXPECT_EQ(entries[0].command, 900);
    EXPECT_TRUE(entries[1].shift && entries[1].control && !entries[1].alt);
    // A quoted key is kept as the character written, here a small a, and not as a virtual key.
    EXPECT_FALSE(entries[2].virtual_key);
    EXPECT_EQ(entries[2].key, 'a');
    EXPECT_TRUE(entries[2].alt);
    EXPECT_EQ(entries[3].key, key::del);

    // An unknown name gives an empty table, not a failure.
    EXPECT_EQ(load_accelerators("NONE").entries.size(), 0u);
}

TEST(AcceleratorTable, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // A command number of 0 is refused just like a missing one. A missing end shows only when the
    // text is over, so that message names the table and no line.
    const Case cases[] = {
        {"accelerators A\nkey F13 1\nend\n", "line 2: unknown key \"F13\""},
        {"accelerators A\nkey F1\nend\n", "line 2: key needs"},
        {"accelerators A\nkey F1 0\nend\n", "line 2: key needs"},
        {"accelerators A\nkey F1 5 hyper\nend\n", "line 2: unknown modifier \"hyper\""},
        {"accelerators A\nkey \"ab\" 5\nend\n", "line 2: a quoted key is one character"},
        {"accelerators A\nkey \"a\" 5 shift\nend\n", "line 2: a quoted key takes only alt"},
        {"key F1 5\n", "line 1: \"key\" outside accelerators"},
        {"accelerators A\nkey F1 5\n", "accelerators A has no end"},
    };
    for (const Case& c : cases) {
        AcceleratorParse parse = parse_accelerator_tables(c.text);
        ASSERT_FALSE(parse.errors.empty()) << c.text;
        EXPECT_EQ(parse.errors.front().rfind(c.error, 0), 0u) << parse.errors.front();
    }
}

TEST(Accelerators, AKeyOfTheTableBecomesACommandAndOtherKeysPassOn)
{
    struct Case {
        const char* name;
        int virtual_key;
        Modifiers modifiers;
        std::vector<Received> commands;
    };
    // Modifiers must match exactly: one too many makes F1 another key, and F2 with Shift alone
    // lacks Control. Virtual key numbers run on, so key::f1 + 1 is F2.
    const Case cases[] = {
        {"F1", key::f1, {}, {from_accelerator(900)}},
        {"Shift+F1 is another key", key::f1, {.shift = true}, {}},
        {"Alt+F1 is another key", key::f1, {.alt = true}, {}},
        {"F2 wants Shift and Control", key::f1 + 1, {.shift = true}, {}},
        {"Shift+Control+F2", key::f1 + 1, {.shift = true, .control = true}, {from_accelerator(901)}},
        {"Alt+A is a character entry", 'A', {.alt = true}, {from_accelerator(902)}},
        {"A alone is not", 'A', {}, {}},
        {"Delete", key::del, {}, {from_accelerator(903)}},
    };
    for (const Case& c : cases) {
        UiHarness harness;
        ProgramWindow program;
        harness.queue_key(c.virtual_key, c.modifiers);
        program.run_loop();
        EXPECT_EQ(program.commands, c.commands) << c.name;
        // The loop's own count must agree with the commands received, so a key swallowed without a
        // command is noticed.
        EXPECT_EQ(program.translated, int(c.commands.size())) << c.name;
    }
}

TEST(Accelerators, KeysOfTheDialogStillReachItAndAltLettersReachTheMenu)
{
    UiHarness harness;
    ProgramWindow program;
    // W is the mnemonic of the dialog's button "&Weiter". H belongs to the menu title "F1=&Hilfe",
    // and S then picks "&Suchen", command 901.
    harness.queue_key('W', Modifiers{.alt = true});
    program.run_loop();
    EXPECT_EQ(program.dialog_commands, std::vector<int>{10}) << "the dialog's own mnemonic comes first";
    EXPECT_FALSE(harness.menu_is_open());

    harness.queue_key('H', Modifiers{.alt = true});
    program.run_loop();
    ASSERT_TRUE(harness.menu_is_open()) << "a letter the dialog does not have opens the menu";
    harness.queue_key('S');
    program.run_loop();
    EXPECT_FALSE(harness.menu_is_open());
    EXPECT_EQ(program.commands, (std::vector<Received>{{MessageId::Command, 901, 0}}));
}

TEST(Accelerators, AGrayedMenuCommandAndKeysOfAnotherWindowArePassedOver)
{
    UiHarness harness;
    ProgramWindow program;
    enable_menu_item(get_menu(program.window), 900, menu_flag::grayed);
    harness.queue_key(key::f1);
    program.run_loop();
    EXPECT_TRUE(program.commands.empty());

    enable_menu_item(get_menu(program.window), 900, menu_flag::enabled);
    CreateParameters parameters;
    parameters.class_name = "AcceleratorTestWindow";
    parameters.style = style::overlapped | style::caption;
    parameters.rectangle = Rect{340, 20, 440, 120};
    // The window has the same class and so the same procedure; a command sent to it by mistake
    // would land in program.commands too.
    WindowHandle other = create_window(parameters);
    show_window(other, Show::Normal);
    set_focus(other);
    harness.queue_key(key::f1);
    program.run_loop();
    EXPECT_TRUE(program.commands.empty()) << "F1 in another top-level window is that window's key";
    // The count covers both presses: neither the grayed command nor the key of the other window
    // was taken as an accelerator.
    EXPECT_EQ(program.translated, 0);
}
