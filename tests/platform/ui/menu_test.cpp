/*
 * Checks that menus are read from template text, looked up and changed by command or position,
 * attached to windows, and tracked by pointer, keyboard and accessibility calls. The two parser
 * tests work on text alone; the others create a UiHarness first and, where they need input, drive
 * it through that. All of these but the lookup test build a MenuWindow, whose procedure notes four
 * kinds of menu message in `seen` and then hands every message to the default procedure. Expected
 * messages come from command, select_item and select_end and are compared as whole values, so
 * order and parameters both count.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/internal/menu_template.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QAccessible>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::Modifiers;
using platform::ui::testing::UiHarness;

namespace {

// Tests address these lines by position, separators included: "&Datei" is 0 in the bar and holds
// 101, the separator and 102 at 0, 1 and 2; "&Bearbeiten" is 1 and holds 201, 202 and 203.
// Inserting a line shifts them. In this raw string the \t is a backslash and a letter, which the
// parser has to turn into a real tab.
const char* const test_menu = R"(
# A bar of two popups.
menu TESTMENU
popup "&Datei"
    item 101 "&Öffnen..."
    separator
    item 102 "&Beenden\tAlt+F4"
end
popup "&Bearbeiten"
    item 201 "&Kopieren"
    item 202 "&Grau" grayed
    item 203 "&Haken" checked
end
end
)";

// One noted message. The defaulted comparison covers all three fields, which lets EXPECT_EQ
// compare whole vectors of them.
struct MenuMessage {
    MessageId id;
    WordParam word;
    LongParam long_parameter;
    bool operator==(const MenuMessage&) const = default;
};

// GoogleTest prints the values of a failed comparison through this operator. Hexadecimal keeps the
// flags and the menu handle packed into the long parameter readable; std::dec puts the base back,
// because the stream would otherwise stay in hexadecimal.
std::ostream& operator<<(std::ostream& out, const MenuMessage& message)
{
    return out << "{" << std::hex << static_cast<unsigned>(message.id) << ", " << message.word << ", "
               << message.long_parameter << std::dec << "}";
}

// Keeps `seen` short enough to be compared as a complete list: painting, activation and other
// traffic is left out.
bool is_menu_message(MessageId id)
{
    return id == MessageId::InitMenu || id == MessageId::InitMenuPopup || id == MessageId::MenuSelect
        || id == MessageId::Command;
}

// A top-level window of a class with the test menu that writes down the
// menu messages reaching it.
class MenuWindow {
public:
    // The class has to be registered before set_class_menu can name it, and both come before
    // create_window so that the new window gets the bar. The checks are EXPECT because ASSERT
    // contains a return statement that a constructor does not allow.
    MenuWindow()
    {
        EXPECT_TRUE(load_menu_resources({test_menu}).empty());
        WindowClass window_class;
        window_class.name = "MenuTestWindow";
        // The procedure holds `this`, so the object must stay at its address for as long as the
        // window can receive messages.
        window_class.procedure = [this](WindowHandle window, MessageId id, WordParam word, LongParam long_parameter) {
            if (is_menu_message(id))
                seen.push_back({id, word, long_parameter});
            // Noted messages go on as well; the recorder watches the default handling and replaces
            // none of it.
            return default_window_procedure(window, id, word, long_parameter);
        };
        EXPECT_TRUE(register_class(window_class));
        // The template is called TESTMENU; the lower-case spelling here also checks that menu
        // names ignore case.
        EXPECT_TRUE(set_class_menu("MenuTestWindow", "testmenu"));
        CreateParameters parameters;
        parameters.class_name = "MenuTestWindow";
        parameters.text = "Fenster";
        parameters.style = style::overlapped | style::caption | style::system_menu;
        parameters.rectangle = Rect{20, 20, 320, 220};
        window = create_window(parameters);
        show_window(window, Show::Normal);
    }

    // Filters `seen` without changing it, so a test can check the commands first and the full
    // order afterwards.
    std::vector<MenuMessage> commands() const
    {
        std::vector<MenuMessage> result;
        for (const MenuMessage& message : seen) {
            if (message.id == MessageId::Command)
                result.push_back(message);
        }
        return result;
    }

    WindowHandle window;
    // In order of arrival and not emptied between actions; a test that wants a fresh start clears
    // it.
    std::vector<MenuMessage> seen;
};

// A command chosen from a menu carries the item id as its word and zero as its long parameter.
MenuMessage command(int id)
{
    return {MessageId::Command, static_cast<WordParam>(id), 0};
}

// `popup` is the menu that contains the item. For a title in the bar the id is replaced by the
// handle of the popup it opens, so the calls for titles pass that handle's value as `id` with
// menu_flag::popup, and the bar as the container.
MenuMessage select_item(int id, std::uint16_t flags, MenuHandle popup)
{
    return {MessageId::MenuSelect, static_cast<WordParam>(id), make_long(flags, popup.value)};
}

// The end of tracking is a select message too, told apart by menu_closed together with a null menu
// and id 0.
MenuMessage select_end()
{
    return {MessageId::MenuSelect, 0, make_long(menu_closed, 0)};
}

}

TEST(MenuTemplate, ReadsPopupsItemsSeparatorsAndStatesWithTheirTexts)
{
    MenuTemplateParse parse = parse_menu_templates(test_menu);
    // The streamed operand is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(parse.errors.empty()) << parse.errors.front();
    ASSERT_EQ(parse.menus.size(), 1u);
    const MenuTemplate& menu = parse.menus[0];
    EXPECT_EQ(menu.name, "TESTMENU");
    ASSERT_EQ(menu.items.size(), 2u);
    const MenuTemplateItem& file = menu.items[0];
    EXPECT_EQ(file.kind, MenuTemplateItem::Kind::Popup);
    EXPECT_EQ(file.text, "&Datei");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 101);
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // two letters f would become part of the escape.
    EXPECT_EQ(file.items[0].text, "&\xD6" "ffnen...") << "texts are held in the Windows character set";
    EXPECT_EQ(file.items[1].kind, MenuTemplateItem::Kind::Separator);
    EXPECT_EQ(file.items[2].text, "&Beenden\tAlt+F4");
    const MenuTemplateItem& edit = menu.items[1];
    EXPECT_EQ(edit.items[1].state, menu_flag::grayed);
    EXPECT_EQ(edit.items[2].state, menu_flag::checked);
}

TEST(MenuTemplate, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"menu M\nitem 1 \"a\"\n", "menu M has no end"},
        {"menu M\nitem x \"a\"\nend\n", "line 2: item needs"},
        {"menu M\nitem 0 \"a\"\nend\n", "line 2: item id must lie"},
        {"menu M\nitem 1 a\nend\n", "line 2: item needs"},
        {"menu M\nitem 1 \"a\" bold\nend\n", "line 2: unknown item state \"bold\""},
        {"menu M\nitem 1 \"a\nend\n", "line 2: unterminated text"},
        {"item 1 \"a\"\n", "line 1: \"item\" outside a menu"},
        {"menu M\npopup Datei\nend\nend\n", "line 2: popup needs"},
        {"menu M\nfrob\nend\n", "line 2: cannot read \"frob\""},
        {"menu M\nitem 1 \"\xE2\x82\xAC\xE2\x86\x92\"\nend\n", "line 2: text has characters outside"},
    };
    for (const Case& c : cases) {
        MenuTemplateParse parse = parse_menu_templates(c.text);
        ASSERT_FALSE(parse.errors.empty()) << c.text;
        // rfind with start position 0 can match at the very beginning or not at all, which makes
        // this a test for a prefix; the rest of the error text may change freely.
        EXPECT_EQ(parse.errors.front().rfind(c.error, 0), 0u) << parse.errors.front();
    }
}

TEST(Menu, ItemsAreFoundByCommandThroughThePopupsOrByPosition)
{
    UiHarness harness;
    ASSERT_TRUE(load_menu_resources({test_menu}).empty());
    MenuHandle bar = load_menu("TestMenu");
    ASSERT_TRUE(bar);
    EXPECT_FALSE(load_menu("NONE"));
    MenuHandle edit = get_sub_menu(bar, 1);
    ASSERT_TRUE(edit);
    EXPECT_EQ(get_menu_item_count(bar), 2);
    // Three results need telling apart: -1 for a popup, 0 for a separator, and the id for an
    // ordinary item.
    EXPECT_EQ(get_menu_item_id(bar, 0), -1) << "a popup has no id";
    EXPECT_EQ(get_menu_item_id(get_sub_menu(bar, 0), 1), 0) << "a separator";
    // 102 is not in the bar itself but in its first popup, so a lookup by command has to descend;
    // a lookup by position stays in the menu it is given.
    EXPECT_EQ(get_menu_string(bar, 102, menu_flag::by_command), "&Beenden\tAlt+F4");
    EXPECT_EQ(get_menu_state(bar, 0, menu_flag::by_position), menu_flag::popup);
    EXPECT_EQ(get_menu_state(get_sub_menu(bar, 0), 1, menu_flag::by_position), menu_flag::separator);

    // The result is the state before the call, not the new one: 202 started grayed, so enabling it
    // returns grayed. Without by_position the number is taken as a command id.
    EXPECT_EQ(enable_menu_item(bar, 202, menu_flag::enabled), menu_flag::grayed);
    // Position 0 of the popup is item 201. It was enabled, hence 0 here, and the next line reads
    // the new state back through the bar by its id.
    EXPECT_EQ(enable_menu_item(edit, 0, menu_flag::by_position | menu_flag::grayed), 0);
    EXPECT_EQ(get_menu_state(bar, 201, menu_flag::by_command), menu_flag::grayed);
    EXPECT_EQ(check_menu_item(bar, 203, menu_flag::unchecked), menu_flag::checked);
    EXPECT_EQ(get_menu_state(bar, 203, menu_flag::by_command), 0);
    // -1 means that no such item exists, which keeps it apart from 0, the plain enabled and
    // unchecked state.
    EXPECT_EQ(enable_menu_item(bar, 999, menu_flag::grayed), -1);
    EXPECT_EQ(get_menu_state(bar, 9, menu_flag::by_position), -1);

    EXPECT_TRUE(destroy_menu(bar));
    EXPECT_FALSE(is_menu(edit)) << "a menu's popups go with it";
}

TEST(Menu, TheBarTakesItsHeightFromTheClientAreaAndGoesWithTheWindow)
{
    UiHarness harness;
    MenuWindow subject;
    ASSERT_TRUE(subject.window);
    MenuHandle bar = get_menu(subject.window);
    ASSERT_TRUE(bar) << "the class names the menu";
    EXPECT_EQ(harness.menu_titles(subject.window), (std::vector<std::string>{"&Datei", "&Bearbeiten"}));
    int bar_height = get_system_metrics(SystemMetric::MenuHeight);
    // The window's rectangle runs from 20 to 320 and from 20 to 220, so 300 by 200 is left for bar
    // and client area together, and the bar comes off the height alone.
    EXPECT_EQ(get_client_rect(subject.window), (Rect{0, 0, 300, 200 - bar_height}));
    Point origin = client_to_screen(subject.window, {0, 0});

    ASSERT_TRUE(set_menu(subject.window, {}));
    EXPECT_EQ(get_client_rect(subject.window), (Rect{0, 0, 300, 200}));
    // The window stays where it is and the client area grows upwards into the freed strip, so its
    // origin moves up by the height of the bar.
    EXPECT_EQ(client_to_screen(subject.window, {0, 0}).y, origin.y - bar_height);
    EXPECT_TRUE(is_menu(bar)) << "taken off, the menu is the caller's again";
    // The bar goes back on because the last check needs it attached: destroying a window destroys
    // the menu it has at that moment.
    ASSERT_TRUE(set_menu(subject.window, bar));

    move_window(subject.window, Rect{30, 30, 430, 330});
    EXPECT_EQ(get_client_rect(subject.window), (Rect{0, 0, 400, 300 - bar_height}));
    destroy_window(subject.window);
    EXPECT_FALSE(is_menu(bar));
}

TEST(Menu, ChoosingAnItemWithThePointerQueuesItsCommand)
{
    UiHarness harness;
    MenuWindow subject;
    harness.open_menu(subject.window, 0);
    ASSERT_TRUE(harness.menu_is_open());
    EXPECT_EQ(harness.open_menu_items(), (std::vector<std::string>{"&\xD6" "ffnen...", "", "&Beenden\tAlt+F4"}));
    // Index 2 is the third line of the popup, the separator counted, which is item 102.
    harness.queue_menu_click(2);
    EXPECT_FALSE(harness.menu_is_open());
    EXPECT_TRUE(subject.commands().empty()) << "the command waits in the queue";
    Message message;
    // Keep leaves the command in the queue; taking it out here would leave nothing for the pump
    // below to deliver.
    ASSERT_TRUE(peek_message(message, MessageFilter{subject.window, MessageId::Command, MessageId::Command}, Peek::Keep));
    EXPECT_EQ(message.word_parameter, 102u);
    harness.pump();
    EXPECT_EQ(subject.commands(), std::vector<MenuMessage>{command(102)});
}

TEST(Menu, GrayedItemsGiveNothingUntilEnabled)
{
    UiHarness harness;
    MenuWindow subject;
    harness.open_menu(subject.window, 1);
    // Index 1 in this popup is item 202, grayed by the template. Escape then ends the tracking, so
    // that the second half starts from a closed menu.
    harness.click_menu_item(1);
    harness.press_key(key::escape);
    harness.pump_for(20);
    EXPECT_TRUE(subject.commands().empty());

    enable_menu_item(get_menu(subject.window), 202, menu_flag::enabled);
    harness.open_menu(subject.window, 1);
    harness.click_menu_item(1);
    EXPECT_EQ(subject.commands(), std::vector<MenuMessage>{command(202)});
}

TEST(Menu, AltAndTheMnemonicOpenThePopupAndItsLetterChoosesTheItem)
{
    UiHarness harness;
    MenuWindow subject;
    MenuHandle edit = get_sub_menu(get_menu(subject.window), 1);
    harness.press_key('B', Modifiers{.alt = true});
    ASSERT_TRUE(harness.menu_is_open());
    EXPECT_EQ(harness.open_menu_items().front(), "&Kopieren");
    // Opening by keyboard gives four messages: the bar is announced, its title selected, the popup
    // announced with its position 1 in the bar, and then its first item selected.
    std::vector<MenuMessage> expected_opening = {
        {MessageId::InitMenu, get_menu(subject.window).value, 0},
        select_item(edit.value, menu_flag::popup, get_menu(subject.window)),
        {MessageId::InitMenuPopup, edit.value, 1},
        select_item(201, 0, edit),
    };
    EXPECT_EQ(subject.seen, expected_opening) << "the first item is highlighted";

    harness.press_key('G');
    EXPECT_TRUE(harness.menu_is_open()) << "a grayed item's letter chooses nothing";
    harness.press_key('H');
    EXPECT_FALSE(harness.menu_is_open());
    EXPECT_EQ(subject.commands(), std::vector<MenuMessage>{command(203)});
    // With the command as the last entry, the one before it must be the end of tracking.
    EXPECT_EQ(subject.seen[subject.seen.size() - 2], select_end()) << "the menu closes before the command arrives";

    // Empties the record so that the check after the unknown letter sees that key press alone.
    subject.seen.clear();
    harness.press_key('X', Modifiers{.alt = true});
    EXPECT_FALSE(harness.menu_is_open()) << "no title has that letter";
    EXPECT_TRUE(subject.seen.empty());
}

TEST(Menu, HighlightChangesAndTheEndOfTrackingAreSelectMessages)
{
    UiHarness harness;
    MenuWindow subject;
    MenuHandle bar = get_menu(subject.window);
    MenuHandle file = get_sub_menu(bar, 0);
    harness.open_menu(subject.window, 0);
    harness.point_at_menu_item(0);
    harness.point_at_menu_item(1);
    harness.point_at_menu_item(2);
    harness.click_beside_menu();
    harness.pump_for(20);
    // The pointer visits the separator as well, and it is reported with id 0 and its own flag. A
    // click outside closes the menu with the end message and without a command.
    std::vector<MenuMessage> expected = {
        {MessageId::InitMenu, bar.value, 0},
        select_item(file.value, menu_flag::popup, bar),
        {MessageId::InitMenuPopup, file.value, 0},
        select_item(101, 0, file),
        select_item(0, menu_flag::separator, file),
        select_item(102, 0, file),
        select_end(),
    };
    EXPECT_EQ(subject.seen, expected);
    EXPECT_TRUE(subject.commands().empty());
}

TEST(Menu, MovingToTheNextPopupKeepsTrackingAndEscapeEndsIt)
{
    UiHarness harness;
    MenuWindow subject;
    MenuHandle bar = get_menu(subject.window);
    harness.press_key('D', Modifiers{.alt = true});
    harness.press_key(key::right);
    harness.pump_for(20);
    ASSERT_TRUE(harness.menu_is_open());
    EXPECT_EQ(harness.open_menu_items().front(), "&Kopieren");
    harness.press_key(key::escape);
    harness.pump_for(20);
    // Counting the start and end messages shows whether the move to the right was one tracking or
    // two: closing and reopening would give two of each.
    int inits = 0;
    int ends = 0;
    for (const MenuMessage& message : subject.seen) {
        inits += message.id == MessageId::InitMenu ? 1 : 0;
        ends += message == select_end() ? 1 : 0;
    }
    EXPECT_EQ(inits, 1) << "one tracking from the first popup to the last";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(subject.seen.back(), select_end());
    EXPECT_TRUE(subject.commands().empty());
    EXPECT_TRUE(is_menu(bar));
}

TEST(Menu, ADisabledWindowsMenuDoesNotOpen)
{
    UiHarness harness;
    MenuWindow subject;
    enable_window(subject.window, false);
    harness.open_menu(subject.window, 0);
    EXPECT_FALSE(harness.menu_is_open());
    // Not even InitMenu may arrive; the attempt has to stop before tracking starts.
    EXPECT_TRUE(subject.seen.empty());
}

TEST(Menu, AltF4ClosesTheWindow)
{
    UiHarness harness;
    MenuWindow subject;
    // MenuWindow does not handle this key itself, so the closing comes entirely from the default
    // handling.
    harness.press_key(key::f4, Modifiers{.alt = true});
    EXPECT_FALSE(is_window(subject.window));
}

TEST(Menu, AssistiveTechnologySeesTheMenusAndChoosesThroughTheQueue)
{
    UiHarness harness;
    MenuWindow menu_window;
    harness.pump();
    WindowRecord* record = find_window_record(menu_window.window);
    ASSERT_TRUE(record && record->frame);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(record->frame.data());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Fenster");

    auto* bar_widget = record->frame->findChild<QMenuBar*>();
    ASSERT_NE(bar_widget, nullptr);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(bar_widget);
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    ASSERT_EQ(bar->childCount(), 2);
    // Assistive technology gets the name without the "&" that marks the mnemonic in the menu text.
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name).toStdString(), "Datei");
    QAccessibleInterface* edit_title = bar->child(1);
    EXPECT_EQ(edit_title->role(), QAccessible::MenuItem);
    // A title has its popup as its single child, and the items hang below that: bar, title, popup,
    // item.
    ASSERT_EQ(edit_title->childCount(), 1);
    QAccessibleInterface* edit_popup = edit_title->child(0);
    EXPECT_EQ(edit_popup->role(), QAccessible::PopupMenu);
    ASSERT_EQ(edit_popup->childCount(), 3);
    QAccessibleInterface* copy = edit_popup->child(0);
    QAccessibleInterface* grey = edit_popup->child(1);
    EXPECT_EQ(copy->text(QAccessible::Name).toStdString(), "Kopieren");
    EXPECT_TRUE(grey->state().disabled);
    EXPECT_TRUE(edit_popup->child(2)->state().checked);

    // The grayed item is pressed first and the enabled one after it. The list expected at the end
    // holds 201 alone, so it also shows that the first press had no effect.
    grey->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    copy->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(menu_window.commands().empty()) << "the command waits in the queue";
    harness.pump();
    EXPECT_EQ(menu_window.commands(), std::vector<MenuMessage>{command(201)});
}
