/*
 * Runs a list box as a window procedure, with the entries in ListState and a QListWidget that
 * shows them. Row i of the view is entry i of the list, so whatever adds or removes an entry must
 * do it in both; the selection and the caret live in the view alone. list_box_procedure wraps the
 * record, state and view in a ListBox for one message and passes it to the function for that
 * message. Changes by message happen under QuietSelection, while mouse and key input compares the
 * selection before and after to decide whether the parent is told.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/internal/control_widgets.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_box.h"
#include "platform/text_and_time/charset.h"

#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace platform::ui {

namespace {

struct Item {
    // The whole text, including what follows a tab and is not shown. Searching, sorting and
    // get_text work on this.
    std::string text;
    LongParam data = 0;
};

class ListState : public ControlState {
public:
    std::vector<Item> items;
    // The sum of size + 1 over all entries, checked against list_text_capacity. Insert, delete and
    // reset must keep it in step with items.
    std::size_t used_bytes = 0;
};

// Made on first use. The unchecked cast relies on a list window's record.control holding no other
// kind of ControlState.
ListState& list_state(WindowRecord& record)
{
    if (!record.control)
        record.control = std::make_unique<ListState>();
    return static_cast<ListState&>(*record.control);
}

// Null while the record has no widget or one of another type; the message functions then work on
// the entries or report an error.
QListWidget* view_of(const WindowRecord& record)
{
    return qobject_cast<QListWidget*>(record.widget.data());
}

// Changes made by the program select without notifying, as on the old platform.
class QuietSelection {
public:
    // blockSignals returns the earlier setting, which the destructor puts back, so signals that
    // were already blocked stay blocked. A null view is accepted.
    explicit QuietSelection(QListWidget* view) : m_view(view), m_blocked(view && view->blockSignals(true)) {}
    ~QuietSelection()
    {
        if (m_view)
            m_view->blockSignals(m_blocked);
    }

private:
    QListWidget* m_view;
    bool m_blocked;
};

// One flag per row, so two snapshots differ when the marks or the number of rows have changed.
// Without a view it is empty.
std::vector<bool> selection_snapshot(QListWidget* view)
{
    std::vector<bool> snapshot;
    if (!view)
        return snapshot;
    snapshot.reserve(static_cast<std::size_t>(view->count()));
    for (int i = 0; i < view->count(); ++i)
        snapshot.push_back(view->item(i)->isSelected());
    return snapshot;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // Keeps the loop inside text. An empty prefix matches any text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ansi_upper_char(text[i]) != ansi_upper_char(prefix[i]))
            return false;
    }
    return true;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && starts_with_ignoring_case(a, b);
}

// What every list message works on: the box's window, its entries and its view.
struct ListBox {
    // These members refer into the window's record, so a ListBox is good for one message and must
    // not be used once the window may have been destroyed.
    WindowRecord& record;
    ListState& list;
    QListWidget* view;

    WindowHandle window() const { return record.handle; }
    int count() const { return static_cast<int>(list.items.size()); }
    bool valid(int index) const { return index >= 0 && index < count(); }
    Item& item(int index) const { return list.items[static_cast<std::size_t>(index)]; }
    bool notifies() const { return (record.style & list_style::notify) != 0; }
    bool is_multiple() const
    {
        return (record.style & (list_style::multiple_selection | list_style::extended_selection)) != 0;
    }
};

std::string_view text_argument(LongParam long_parameter)
{
    const char* text = reinterpret_cast<const char*>(long_parameter);
    return text ? std::string_view(text) : std::string_view();
}

int index_argument(WordParam word)
{
    // Reads the low 16 bits as a signed number: 0xFFFF becomes -1, which insert_string takes as
    // the end and find_item as the top.
    return static_cast<int>(static_cast<std::int16_t>(word & 0xFFFF));
}

// Without tab stops a line is shown up to its first tab: what follows is kept
// with the line for the program (the full path behind a file's shown name, in
// the DOS character set) and neither drawn nor read out.
QString shown_text(const WindowRecord& record, std::string_view text)
{
    if (!(record.style & list_style::use_tab_stops))
        text = text.substr(0, text.find('\t'));
    return to_qt(text);
}

MessageResult insert_string(ListBox& box, int index, std::string_view text)
{
    ListState& list = box.list;
    // Checked before anything changes, so a refused text leaves the box as it was. The parent is
    // notified whether or not the box has the notify style.
    if (list.used_bytes + text.size() + 1 > list_text_capacity || list.items.size() >= list_line_capacity) {
        notify_parent(box.window(), notification::list_error_space);
        return list_error_space;
    }
    // Any index out of range means the end: with 3 entries both -1 and 7 become 3.
    if (index < 0 || index > box.count())
        index = box.count();
    list.items.insert(list.items.begin() + index, Item{std::string(text), 0});
    list.used_bytes += text.size() + 1;
    if (box.view) {
        QuietSelection quiet(box.view);
        // Uses the corrected index, so the new row lands at the same place as the entry in the
        // list.
        box.view->insertItem(index, shown_text(box.record, text));
    }
    return index;
}

int sorted_position(const ListState& list, std::string_view text)
{
    // The binary search needs the entries to be in compare_list_texts order already; insert_string
    // with an index of its own does not see to that. upper_bound puts a text after those equal to
    // it.
    auto position = std::upper_bound(list.items.begin(), list.items.end(), text,
                                     [](std::string_view value, const Item& item) {
                                         return compare_list_texts(value, item.text) < 0;
                                     });
    return static_cast<int>(position - list.items.begin());
}

MessageResult add_string(ListBox& box, std::string_view text)
{
    int index = (box.record.style & list_style::sort) ? sorted_position(box.list, text) : box.count();
    return insert_string(box, index, text);
}

MessageResult delete_string(ListBox& box, int index)
{
    if (!box.valid(index))
        return list_error;
    // Must come before the erase, while the entry's text can still be measured.
    box.list.used_bytes -= box.item(index).text.size() + 1;
    box.list.items.erase(box.list.items.begin() + index);
    if (box.view) {
        QuietSelection quiet(box.view);
        // takeItem removes the row and leaves its ownership to the caller, hence the delete.
        delete box.view->takeItem(index);
    }
    return box.count();
}

void reset_content(ListBox& box)
{
    box.list.items.clear();
    box.list.used_bytes = 0;
    if (box.view) {
        QuietSelection quiet(box.view);
        box.view->clear();
    }
}

MessageResult get_text(ListBox& box, int index, std::string* out)
{
    if (!box.valid(index)) {
        if (out)
            out->clear();
        return list_error;
    }
    const std::string& text = box.item(index).text;
    // A null out is allowed and asks for the length alone.
    if (out)
        *out = text;
    return static_cast<MessageResult>(text.size());
}

MessageResult set_item_data(ListBox& box, int index, LongParam data)
{
    if (!box.valid(index))
        return list_error;
    box.item(index).data = data;
    return 0;
}

MessageResult find_item(const ListState& list, int start_after, std::string_view text, bool exact)
{
    auto count = static_cast<int>(list.items.size());
    if (count == 0)
        return list_error;
    // The search begins after start_after and wraps round, testing that entry last: with 4 entries
    // and start_after 2 the order is 3, 0, 1, 2. From the last entry start is 4, which the
    // remainder turns into 0.
    int start = (start_after < 0 || start_after >= count) ? 0 : start_after + 1;
    for (int step = 0; step < count; ++step) {
        int index = (start + step) % count;
        const std::string& candidate = list.items[static_cast<std::size_t>(index)].text;
        if (exact ? equal_ignoring_case(candidate, text) : starts_with_ignoring_case(candidate, text))
            return index;
    }
    return list_error;
}

// Needs a view that is not null. An index out of range leaves no row selected and no current row.
void select_only(QListWidget* view, int index)
{
    QuietSelection quiet(view);
    view->clearSelection();
    if (index >= 0 && index < view->count()) {
        view->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        view->scrollToItem(view->item(index));
    } else {
        view->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
}

// Single selection: the selected entry; multiple kinds: the caret.
MessageResult get_current_selection(ListBox& box)
{
    if (!box.view)
        return list_error;
    int current = box.view->currentRow();
    if (box.is_multiple())
        return current >= 0 ? current : 0;
    // Qt's current row can exist without being selected, so both are tested before it counts as
    // the selection.
    return current >= 0 && box.view->item(current)->isSelected() ? current : list_error;
}

MessageResult set_current_selection(ListBox& box, int index)
{
    if (box.is_multiple() || !box.view)
        return list_error;
    select_only(box.view, index);
    // With -1 the selection has been cleared and list_error is still the answer, so that result
    // does not mean that nothing happened.
    return box.valid(index) ? index : list_error;
}

// Multiple kinds only; index -1 marks or unmarks every entry.
MessageResult set_selection(ListBox& box, bool select, int index)
{
    if (!box.is_multiple() || !box.view)
        return list_error;
    // Marking every entry would otherwise emit a signal for each change.
    QuietSelection quiet(box.view);
    if (index == -1) {
        for (int i = 0; i < box.count(); ++i)
            box.view->item(i)->setSelected(select);
        return 0;
    }
    if (!box.valid(index))
        return list_error;
    box.view->item(index)->setSelected(select);
    return 0;
}

MessageResult get_selection(ListBox& box, int index)
{
    if (!box.valid(index) || !box.view)
        return list_error;
    return box.view->item(index)->isSelected() ? 1 : 0;
}

MessageResult get_selection_count(ListBox& box)
{
    if (!box.is_multiple() || !box.view)
        return list_error;
    int selected = 0;
    for (int i = 0; i < box.count(); ++i)
        selected += box.view->item(i)->isSelected() ? 1 : 0;
    return selected;
}

MessageResult get_selected_items(ListBox& box, WordParam maximum, std::vector<int>* out)
{
    if (!box.is_multiple() || !box.view || !out)
        return list_error;
    out->clear();
    // Walking the rows from the top gives ascending indices, and the loop stops once maximum of
    // them are collected.
    for (int i = 0; i < box.count() && out->size() < maximum; ++i) {
        if (box.view->item(i)->isSelected())
            out->push_back(i);
    }
    return static_cast<MessageResult>(out->size());
}

MessageResult select_string(ListBox& box, int start_after, std::string_view prefix)
{
    MessageResult found = find_item(box.list, start_after, prefix, false);
    if (found < 0 || !box.view)
        return list_error;
    if (box.is_multiple()) {
        QuietSelection quiet(box.view);
        box.view->item(static_cast<int>(found))->setSelected(true);
        // NoUpdate moves the caret to the match without touching the marks, so entries selected
        // earlier stay selected.
        box.view->setCurrentRow(static_cast<int>(found), QItemSelectionModel::NoUpdate);
    } else {
        select_only(box.view, static_cast<int>(found));
    }
    return found;
}

MessageResult get_top_index(ListBox& box)
{
    if (!box.view || box.count() == 0)
        return 0;
    // Probes a point just inside the top left corner, where the first visible row lies. If no row
    // is found there, 0 is returned.
    QListWidgetItem* top = box.view->itemAt(2, 2);
    return top ? box.view->row(top) : 0;
}

MessageResult set_top_index(ListBox& box, int index)
{
    if (!box.valid(index) || !box.view)
        return list_error;
    box.view->scrollToItem(box.view->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}

// The view moves the selection itself; the parent hears of a change when the box asks for it.
void on_mouse_input(ListBox& box, MessageId id, LongParam long_parameter)
{
    WindowHandle window = box.window();
    QListWidget* view = box.view;
    // Taken before the focus moves and before the view handles the event, so that any change from
    // either is noticed.
    auto before = selection_snapshot(view);
    if (id == MessageId::LeftButtonDown || id == MessageId::LeftButtonDoubleClick)
        set_focus(window);
    hand_back_input(window, id);
    // Handling the event may have destroyed the window or its view, so the record is looked up
    // again instead of using box, whose references could dangle.
    WindowRecord* still = find_window_record(window);
    if (!still || !view_of(*still))
        return;
    bool notify = (still->style & list_style::notify) != 0;
    if (notify && selection_snapshot(view) != before)
        notify_parent(window, notification::list_selection_change);
    // The record is looked up once more because the parent may have closed the window in answer to
    // the selection change. The selection change is thus reported before the double click.
    if (notify && id == MessageId::LeftButtonDoubleClick && find_window_record(window)) {
        // The words are read as signed 16-bit numbers, since a coordinate can be negative: 0xFFFF
        // is -1, not 65535.
        QPoint point(static_cast<std::int16_t>(low_word(long_parameter)), static_cast<std::int16_t>(high_word(long_parameter)));
        // itemAt expects viewport coordinates, so the point is moved from the view's frame into
        // the viewport's. A double click below the last row hits no item and is not reported.
        QPoint in_viewport = view->viewport()->mapFrom(view, point);
        if (view->itemAt(in_viewport))
            notify_parent(window, notification::list_double_click);
    }
}

// Tab, Escape and Enter belong to the dialog.
void on_key_down(ListBox& box, WordParam virtual_key)
{
    // Returning without hand_back_input keeps these keys from the view.
    if (virtual_key == key::tab || virtual_key == key::escape || virtual_key == key::enter)
        return;
    WindowHandle window = box.window();
    auto before = selection_snapshot(box.view);
    hand_back_input(window, MessageId::KeyDown);
    // The window may be gone after the view has handled the key; box is read again only if the
    // record is still found.
    if (WindowRecord* still = find_window_record(window)) {
        if ((still->style & list_style::notify) && selection_snapshot(box.view) != before)
            notify_parent(window, notification::list_selection_change);
    }
}

void on_set_focus(ListBox& box)
{
    // The view is made with NoFocus, but setFocus works whatever the policy, so this is how the
    // keyboard reaches it.
    if (box.view)
        box.view->setFocus(Qt::OtherFocusReason);
    if (box.notifies())
        notify_parent(box.window(), notification::list_set_focus);
}

void on_kill_focus(ListBox& box)
{
    if (box.notifies())
        notify_parent(box.window(), notification::list_kill_focus);
}

}

MessageResult list_box_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    ListBox box{*record, list_state(*record), view_of(*record)};
    // Worked out for every message, though word is not always an index: in set_selection it is the
    // flag and in get_selected_items the maximum.
    int index = index_argument(word);
    // message_number lets input messages and list messages share one switch.
    switch (message_number(id)) {
    case message_number(MessageId::LeftButtonDown):
    case message_number(MessageId::LeftButtonUp):
    case message_number(MessageId::LeftButtonDoubleClick):
    case message_number(MessageId::MouseMove):
        on_mouse_input(box, id, long_parameter);
        return 0;
    case message_number(MessageId::KeyDown):
        on_key_down(box, word);
        return 0;
    case message_number(MessageId::SetFocus):
        on_set_focus(box);
        return 0;
    case message_number(MessageId::KillFocus):
        on_kill_focus(box);
        return 0;
    case message_number(list_message::add_string):
        return add_string(box, text_argument(long_parameter));
    case message_number(list_message::insert_string):
        return insert_string(box, index, text_argument(long_parameter));
    case message_number(list_message::delete_string):
        return delete_string(box, index);
    case message_number(list_message::reset_content):
        reset_content(box);
        return 0;
    case message_number(list_message::get_count):
        return box.count();
    case message_number(list_message::get_text):
        return get_text(box, index, reinterpret_cast<std::string*>(long_parameter));
    case message_number(list_message::get_text_length):
        return box.valid(index) ? static_cast<MessageResult>(box.item(index).text.size()) : list_error;
    case message_number(list_message::get_item_data):
        // A stored value equal to list_error looks the same as a bad index, so callers that need
        // to know must check the index themselves.
        return box.valid(index) ? box.item(index).data : list_error;
    case message_number(list_message::set_item_data):
        return set_item_data(box, index, long_parameter);
    case message_number(list_message::get_current_selection):
        return get_current_selection(box);
    case message_number(list_message::get_caret_index):
        return box.view && box.view->currentRow() >= 0 ? box.view->currentRow() : 0;
    case message_number(list_message::set_current_selection):
        return set_current_selection(box, index);
    case message_number(list_message::set_selection):
        return set_selection(box, word != 0, static_cast<int>(long_parameter));
    case message_number(list_message::get_selection):
        return get_selection(box, index);
    case message_number(list_message::get_selection_count):
        return get_selection_count(box);
    case message_number(list_message::get_selected_items):
        return get_selected_items(box, word, reinterpret_cast<std::vector<int>*>(long_parameter));
    case message_number(list_message::find_string):
        return find_item(box.list, index, text_argument(long_parameter), false);
    case message_number(list_message::find_string_exact):
        return find_item(box.list, index, text_argument(long_parameter), true);
    case message_number(list_message::select_string):
        return select_string(box, index, text_argument(long_parameter));
    case message_number(list_message::get_top_index):
        return get_top_index(box);
    case message_number(list_message::set_top_index):
        return set_top_index(box, index);
    case message_number(list_message::directory):
        // Each entry found comes back to this procedure as an add_string message, so the sort
        // style and the capacity limits apply to it. The box is not emptied first; dlg_dir_list
        // does that itself.
        return fill_directory_listing(window, static_cast<std::uint16_t>(word), text_argument(long_parameter));
    default:
        return default_window_procedure(window, id, word, long_parameter);
    }
}

QWidget* make_list_box_widget(WindowRecord& record, QWidget* parent)
{
    auto* view = new ListLines(parent);
    // Extended selection wins when both multiple styles are set.
    if (record.style & list_style::extended_selection)
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (record.style & list_style::multiple_selection)
        view->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy((record.style & style::vertical_scroll) ? Qt::ScrollBarAsNeeded
                                                                              : Qt::ScrollBarAlwaysOff);
    view->setFrameShape((record.style & style::border) ? QFrame::Box : QFrame::NoFrame);
    view->setFrameShadow(QFrame::Plain);
    view->setLineWidth(1);
    // Rows share one height, which spares the view from measuring each line of a long list.
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setTextElideMode(Qt::ElideNone);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, selection_colour());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The inactive colours match the active ones, so the selection looks the same while another
    // window is active.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, selection_colour());
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    // Keeps Qt from moving the focus on a click or Tab; on_mouse_input calls set_focus instead,
    // and the view takes the focus in on_set_focus.
    view->setFocusPolicy(Qt::NoFocus);
    // A scroll area gets its mouse events through the viewport, so tracking and routing are set
    // there. Tracking delivers moves without a button held.
    view->viewport()->setMouseTracking(true);
    route_input(view->viewport(), record.handle);
    return view;
}

}
