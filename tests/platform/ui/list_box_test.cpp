/*
 * Checks list boxes from their sort order to what a screen reader is told. Most tests share a
 * dialog with four boxes of different styles, fill them through the list functions and then act as
 * the program or, through the harness, as a person with mouse and keys. The dialog procedure
 * records the notifications that arrive, which lets a test tell a silent change from a reported
 * one. Entries are numbered from 0, and failures come back as negative results.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/controls/list_box.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::Modifiers;
using platform::ui::testing::UiHarness;

namespace {

// These numbers must match the control lines of the template below.
constexpr int single_list = 300;
constexpr int multiple_list = 301;
constexpr int extended_list = 302;
constexpr int quiet_list = 303;

// The boxes differ in the styles under test: 300 and 302 sort, 301 and 302 allow several marks,
// and 303 lacks notify, so it must stay silent.
const char* const list_template = R"(
dialog 9101
caption "Listen"
size 260 120
style popup caption
control 300 LISTBOX  4 4 60 100 "" sort notify vscroll border tabstop
control 301 LISTBOX 68 4 60 100 "" multiple notify border tabstop
control 302 LISTBOX 132 4 60 100 "" extended sort notify border tabstop
control 303 LISTBOX 196 4 60 100 "" border
end
)";

// The defaulted comparison lets whole vectors of notifications be compared with EXPECT_EQ.
struct Notification {
    int id;
    int code;
    bool operator==(const Notification&) const = default;
};

// Builds and shows the dialog anew for each test, so lists and recorded notifications start empty.
class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto errors = load_dialog_templates({list_template});
        ASSERT_TRUE(errors.empty()) << errors.front();
        // A Command message carries the control's number in the word and the notification code
        // packed in the long parameter. The lambda holds this, so the fixture must outlive the
        // dialog.
        dialog = create_dialog(9101, {}, [this](WindowHandle, MessageId id, WordParam word, LongParam long_parameter) {
            if (id == MessageId::Command)
                notifications.push_back({static_cast<int>(word), notification_code(long_parameter)});
            return false;
        });
        ASSERT_TRUE(dialog);
        show_window(dialog, Show::Show);
        harness.pump();
    }

    WindowHandle list(int id) { return get_dlg_item(dialog, id); }

    // Leaves out other notifications, such as the one for lack of space, so that tests can count
    // changes of the selection alone.
    std::vector<Notification> selection_changes(int id) const
    {
        std::vector<Notification> found;
        for (const Notification& n : notifications) {
            if (n.id == id && (n.code == notification::list_selection_change || n.code == notification::list_double_click))
                found.push_back(n);
        }
        return found;
    }

    WindowHandle dialog;
    std::vector<Notification> notifications;
    // Last, so that its windows go before the values their procedures write to.
    UiHarness harness;
};

}

TEST(ListOrder, TextsSortIgnoringCaseWithAccentsBesideTheirLetters)
{
    struct Case {
        std::string a;
        std::string b;
        int order;
    };
    // Taken together the cases give four ranks: files, the parent "[..]", directories, drives.
    // Within a rank letters compare without case or accent. "BIRNE" and "birne" tie there, and B
    // (0x42) comes before b (0x62). Compared as raw bytes "Übel" would follow "z", since 0xDC is
    // above 0x7A; as "Ubel" it comes first.
    const Case cases[] = {
        {"apfel", "Birne", -1},
        {"BIRNE", "birne", -1},          // equal ignoring case: the byte order decides, the same every time
        {"\xC4" "pfel", "Apfel", 1},     // "Äpfel" beside "Apfel", before "Birne"
        {"\xC4" "pfel", "Birne", -1},
        {"[..]", "[-c-]", -1},           // the parent leads the drives
        {"[docs]", "[-c-]", -1},         // drives follow the directories
        {"z.txt", "[..]", -1},           // files lead the bracketed entries
        {"[..]", "[bin]", -1},
        {"a.txt", "a1.txt", -1},
        {"z", "\xDC" "bel", 1},          // "Übel" sorts as "Ubel"
        {"same", "same", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        int forward = compare_list_texts(c.a, c.b);
        // Just the sign of the result counts, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((forward > 0) - (forward < 0), c.order);
        // Swapping the texts must turn the sign round. A sort relies on this; without it the order
        // could depend on the order of insertion.
        int backward = compare_list_texts(c.b, c.a);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.order);
    }
}

TEST_F(ListBoxTest, SortedBoxesPlaceTextsInOrderOthersKeepTheirs)
{
    // Both boxes get the same texts in the same order, so the sort style alone accounts for the
    // different results.
    for (const char* text : {"zebra", "Affe", "[..]", "[-c-]", "maus", "[bin]"}) {
        EXPECT_GE(list_add_string(list(single_list), text), 0);
        EXPECT_GE(list_add_string(list(quiet_list), text), 0);
    }
    EXPECT_EQ(harness.list_lines(dialog, single_list),
              (std::vector<std::string>{"Affe", "maus", "zebra", "[..]", "[bin]", "[-c-]"}));
    EXPECT_EQ(harness.list_lines(dialog, quiet_list),
              (std::vector<std::string>{"zebra", "Affe", "[..]", "[-c-]", "maus", "[bin]"}));

    // Insertion never sorts; -1 is the end.
    EXPECT_EQ(list_insert_string(list(single_list), 0, "zz"), 0);
    // Six added texts and "zz" make seven, so the end is index 7. By sort order "aa" would have
    // gone before "Affe".
    EXPECT_EQ(list_insert_string(list(single_list), -1, "aa"), 7);
    EXPECT_EQ(list_get_count(list(single_list)), 8);
}

TEST_F(ListBoxTest, ReadingAndChangingEntriesReportsBadIndices)
{
    WindowHandle box = list(quiet_list);
    list_add_string(box, "eins");
    list_add_string(box, "zwei");
    list_add_string(box, "drei");
    std::string text;

    struct Case {
        const char* what;
        MessageResult result;
        MessageResult expected;
    };
    // The calls run while the table is built, from top to bottom as braces guarantee, so each row
    // works on what the rows above left. Deleting entry 0 leaves "zwei" and "drei", hence the
    // count of 2. Selecting 1 succeeds, and selecting 7 fails and also clears that selection, as
    // the last row shows. A row put in between can change the results below it.
    const Case cases[] = {
        {"text 1", list_get_text(box, 1, text), 4},
        {"length 2", list_get_text_length(box, 2), 4},
        {"text 3", list_get_text(box, 3, text), list_error},
        {"text -1", list_get_text(box, -1, text), list_error},
        {"length 9", list_get_text_length(box, 9), list_error},
        {"delete 5", list_delete_string(box, 5), list_error},
        {"delete 0", list_delete_string(box, 0), 2},
        {"count", list_get_count(box), 2},
        {"select single in plain box", list_set_current_selection(box, 1), 1},
        {"current", list_get_current_selection(box), 1},
        {"set selection needs a multiple box", list_set_selection(box, true, 0), list_error},
        {"selection count needs a multiple box", list_get_selection_count(box), list_error},
        {"select outside", list_set_current_selection(box, 7), list_error},
        {"nothing selected now", list_get_current_selection(box), list_error},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    list_reset_content(box);
    EXPECT_EQ(list_get_count(box), 0);
    // An empty prefix matches the first entry of a filled box, as the next test shows; with no
    // entries there is nothing to match.
    EXPECT_EQ(list_find_string(box, -1, ""), list_error);
}

TEST_F(ListBoxTest, PrefixSearchIgnoresCaseAndWrapsRound)
{
    WindowHandle box = list(quiet_list);
    for (const char* text : {"Brief.txt", "bild.png", "Archiv.vx2", "BRIEFE", "\xC4nderung.doc"})
        list_add_string(box, text);

    struct Case {
        int start_after;
        const char* prefix;
        MessageResult found;
    };
    // The search begins after the given index, and -1 begins at the top. From 0 it passes entries
    // 1 and 2 and finds "BRIEFE" at 3; from 3 it tries 4, goes round and finds "Brief.txt" at 0. A
    // prefix longer than the entry, such as "brief.txtx", does not match it.
    const Case cases[] = {
        {-1, "brief", 0},
        {0, "brief", 3},
        {3, "BRIEF", 0},          // past the end, round to the top
        {-1, "BI", 1},
        {-1, "brief.txtx", list_error},
        {-1, "\xE4nd", 4},        // "änd" finds "Änderung"
        {-1, "c", list_error},
        {-1, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_find_string(box, c.start_after, c.prefix), c.found) << c.prefix << " after " << c.start_after;
    // The exact search ignores case too but needs the full text: "briefe" is entry 3, while
    // "brief" is only the start of entries 0 and 3.
    EXPECT_EQ(list_find_string_exact(box, -1, "briefe"), 3);
    EXPECT_EQ(list_find_string_exact(box, -1, "brief"), list_error);
}

TEST_F(ListBoxTest, MultipleKindsMarkEntriesAndCountThem)
{
    for (int id : {multiple_list, extended_list}) {
        SCOPED_TRACE(id);
        WindowHandle box = list(id);
        for (const char* text : {"a", "b", "c", "d"})
            list_add_string(box, text);
        // Index -1 stands for all entries. Success is reported as 0, not as the number of marks.
        EXPECT_EQ(list_set_selection(box, true, -1), 0);
        EXPECT_EQ(list_get_selection_count(box), 4);
        EXPECT_EQ(list_set_selection(box, false, 1), 0);
        EXPECT_EQ(list_set_selection(box, true, 9), list_error);
        // Entry 1 was unmarked and the call for entry 9 changed nothing, which leaves 0, 2 and 3.
        // The last argument limits how many are returned: with 2 the list stops after entry 2.
        EXPECT_EQ(list_get_selected_items(box, 10), (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(list_get_selected_items(box, 2), (std::vector<int>{0, 2}));
        EXPECT_EQ(list_get_selection(box, 1), 0);
        EXPECT_EQ(list_set_current_selection(box, 0), list_error) << "single selection only";
    }
    EXPECT_TRUE(selection_changes(multiple_list).empty()) << "the program's own marking tells nobody";
}

TEST_F(ListBoxTest, ClicksNotifyOnlyBoxesThatAskForIt)
{
    for (int id : {single_list, extended_list, quiet_list}) {
        for (const char* text : {"eins", "zwei", "drei"})
            list_add_string(list(id), text);
    }
    harness.click_list_line(dialog, single_list, 1);
    EXPECT_EQ(list_get_current_selection(list(single_list)), 1);
    EXPECT_EQ(selection_changes(single_list), (std::vector<Notification>{{single_list, notification::list_selection_change}}));
    EXPECT_EQ(get_focus(), list(single_list));

    harness.double_click_list_line(dialog, single_list, 2);
    // The last notification is compared, so whatever the box reports ahead of the double click
    // does not matter.
    EXPECT_EQ(selection_changes(single_list).back(), (Notification{single_list, notification::list_double_click}));

    harness.click_list_line(dialog, quiet_list, 0);
    harness.double_click_list_line(dialog, quiet_list, 2);
    EXPECT_EQ(list_get_current_selection(list(quiet_list)), 2);
    EXPECT_TRUE(selection_changes(quiet_list).empty());
}

// Follows one selection through plain, shift and control clicks. Each click starts from the marks
// and the anchor the one before left, so the order of the steps matters.
TEST_F(ListBoxTest, ExtendedSelectionFollowsShiftAndControl)
{
    WindowHandle box = list(extended_list);
    for (const char* text : {"a", "b", "c", "d", "e"})
        list_add_string(box, text);
    harness.click_list_line(dialog, extended_list, 1);
    // The first flag is shift: the range runs from the plain click on 1 to 3.
    harness.click_list_line(dialog, extended_list, 3, Modifiers{true, false, false});
    EXPECT_EQ(harness.list_marked(dialog, extended_list), (std::vector<int>{1, 2, 3}));
    // The second flag is control: it turns entry 2 off and leaves the others marked.
    harness.click_list_line(dialog, extended_list, 2, Modifiers{false, true, false});
    EXPECT_EQ(harness.list_marked(dialog, extended_list), (std::vector<int>{1, 3}));
    harness.click_list_line(dialog, extended_list, 0);
    EXPECT_EQ(harness.list_marked(dialog, extended_list), (std::vector<int>{0}));
    // Four clicks, four notifications; a click that takes a mark away is reported as well.
    EXPECT_EQ(selection_changes(extended_list).size(), 4u);

    // The key goes to the box that the last click gave the focus, and moves the selection from
    // entry 0 to 1.
    harness.press_key(key::down);
    EXPECT_EQ(harness.list_marked(dialog, extended_list), (std::vector<int>{1}));
    EXPECT_EQ(selection_changes(extended_list).size(), 5u) << "keys change the selection as clicks do";
}

TEST_F(ListBoxTest, AFullBoxRefusesMoreLinesWithLackOfSpace)
{
    // A box fills by its line count with names of files (a listing of 20,000 files fits whole),
    // and by its text only with very long lines.
    struct Filling {
        std::size_t line_length;
        std::size_t lines_that_fit;
    };
    // Each line is charged one byte beyond its length, so 65535 characters use up 65536 bytes of
    // the text capacity.
    const Filling fillings[] = {
        {40, list_line_capacity},
        {65535, list_text_capacity / 65536},
    };
    for (const Filling& filling : fillings) {
        SCOPED_TRACE("lines of " + std::to_string(filling.line_length) + " bytes");
        WindowHandle box = list(single_list);
        list_reset_content(box);
        // Without this, the notification left from the first filling could satisfy the check at
        // the end of the second.
        notifications.clear();
        std::string line(filling.line_length, 'x');
        MessageResult result = 0;
        std::size_t added = 0;
        // One try more than should fit is allowed. A box without a limit then ends with a count
        // one too high and fails the test, instead of keeping the loop running.
        while (added <= filling.lines_that_fit) {
            result = list_insert_string(box, -1, line);
            if (result < 0)
                break;
            ++added;
        }
        EXPECT_EQ(result, list_error_space);
        EXPECT_EQ(added, filling.lines_that_fit);
        EXPECT_EQ(list_get_count(box), static_cast<int>(added));
        // back() needs at least one element, so an empty record must end the test here.
        ASSERT_FALSE(notifications.empty());
        EXPECT_EQ(notifications.back(), (Notification{single_list, notification::list_error_space}));

        // Room comes back when entries go.
        list_delete_string(box, 0);
        // A line of the same length goes in again, so deleting gives back both the line and its
        // share of the text.
        EXPECT_GE(list_insert_string(box, -1, line), 0);
        list_reset_content(box);
    }
}

namespace {

// Two boxes that differ in use-tabstops alone, so that any difference in the shown line comes from
// that style.
const char* const tab_lists_template = R"(
dialog 9102
caption "Zeilen"
size 260 80
style popup caption
control 310 LISTBOX   4 4 120 70 "" sort border
control 311 LISTBOX 130 4 120 70 "" sort use-tabstops border
end
)";

}

// A line of the program's file lists carries the full path in the DOS character
// set after a tab, for the program only: without tab stops the list shows, and
// a screen reader reads, the line up to its tab.
TEST(ListLines, ALineIsShownUpToItsTabUnlessTheBoxHasTabStops)
{
    UiHarness harness;
    auto errors = load_dialog_templates({tab_lists_template});
    ASSERT_TRUE(errors.empty()) << errors.front();
    WindowHandle dialog = create_dialog(9102, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
    ASSERT_TRUE(dialog);
    show_window(dialog, Show::Show);
    // The literals are split before "CHER" because C is a hex digit and would be read as part of
    // the escape.
    const std::string line = "B\xDC" "CHER\\LISTE.TXT        12    \tC:\\B\x81" "CHER\\LISTE.TXT";
    for (int id : {310, 311})
        ASSERT_GE(list_add_string(get_dlg_item(dialog, id), line), 0);
    harness.pump();

    // Asks for the line as a screen reader would. With no accessible object, or a number of
    // children other than one, it gives an empty string, so the comparison fails instead of a null
    // pointer being followed.
    auto shown_line = [&](int id) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget_of(get_dlg_item(dialog, id)));
        return list && list->childCount() == 1 ? list->child(0)->text(QAccessible::Name).toStdString() : std::string();
    };
    EXPECT_EQ(shown_line(310), "BÜCHER\\LISTE.TXT        12    ");
    // The name is UTF-8 here, where "Ü" takes two bytes: 32 bytes reach just past the tab. The
    // path after it is not compared.
    EXPECT_EQ(shown_line(311).substr(0, 32), "BÜCHER\\LISTE.TXT        12    \t")
        << "a box with tab stops shows all of it";
    std::string kept;
    // The length counts the stored bytes, including the tab and the path that box 310 does not
    // show.
    EXPECT_EQ(list_get_text(get_dlg_item(dialog, 310), 0, kept), static_cast<MessageResult>(line.size()));
    EXPECT_EQ(kept, line) << "the program reads the whole line";
    destroy_window(dialog);
}
