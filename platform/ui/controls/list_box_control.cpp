#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/colours.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/controls/list_box.h"
#include "platform/text_and_time/charset.h"

#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace platform::ui {

// Fills a list box with a directory listing; in directory_list.cpp.
MessageResult fill_directory_listing(WindowHandle list, std::uint16_t attributes, std::string_view ansi_pattern);

namespace {

struct Item {
    std::string text;
    LongParam data = 0;
};

class ListState : public ControlState {
public:
    std::vector<Item> items;
    std::size_t used_bytes = 0;
};

ListState& list_state(WindowRecord& record)
{
    if (!record.control)
        record.control = std::make_unique<ListState>();
    return static_cast<ListState&>(*record.control);
}

QListWidget* view_of(const WindowRecord& record)
{
    return qobject_cast<QListWidget*>(record.widget.data());
}

bool is_multiple(const WindowRecord& record)
{
    return (record.style & (list_style::multiple_selection | list_style::extended_selection)) != 0;
}

// Changes made by the program select without notifying, as on the old platform.
class QuietSelection {
public:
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

MessageResult insert_item(WindowRecord& record, int index, std::string_view text)
{
    ListState& list = list_state(record);
    if (list.used_bytes + text.size() + 1 > list_text_capacity || list.items.size() >= 0x7FFF) {
        notify_parent(record.handle, notification::list_error_space);
        return list_error_space;
    }
    auto count = static_cast<int>(list.items.size());
    if (index < 0 || index > count)
        index = count;
    list.items.insert(list.items.begin() + index, Item{std::string(text), 0});
    list.used_bytes += text.size() + 1;
    if (QListWidget* view = view_of(record)) {
        QuietSelection quiet(view);
        view->insertItem(index, to_qt(text));
    }
    return index;
}

int sorted_position(const ListState& list, std::string_view text)
{
    auto position = std::upper_bound(list.items.begin(), list.items.end(), text,
                                     [](std::string_view value, const Item& item) {
                                         return compare_list_texts(value, item.text) < 0;
                                     });
    return static_cast<int>(position - list.items.begin());
}

MessageResult find_item(const ListState& list, int start_after, std::string_view text, bool exact)
{
    auto count = static_cast<int>(list.items.size());
    if (count == 0)
        return list_error;
    int start = (start_after < 0 || start_after >= count) ? 0 : start_after + 1;
    for (int step = 0; step < count; ++step) {
        int index = (start + step) % count;
        const std::string& candidate = list.items[static_cast<std::size_t>(index)].text;
        if (exact ? equal_ignoring_case(candidate, text) : starts_with_ignoring_case(candidate, text))
            return index;
    }
    return list_error;
}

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

void handle_pointer(WindowRecord& record, WindowHandle window, MessageId id, LongParam long_parameter)
{
    QListWidget* view = view_of(record);
    auto before = selection_snapshot(view);
    if (id == MessageId::LeftButtonDown || id == MessageId::LeftButtonDoubleClick)
        set_focus(window);
    hand_back_input(window, id);
    WindowRecord* still = find_window_record(window);
    if (!still || !view_of(*still))
        return;
    bool notify = (still->style & list_style::notify) != 0;
    if (notify && selection_snapshot(view) != before)
        notify_parent(window, notification::list_selection_change);
    if (notify && id == MessageId::LeftButtonDoubleClick && find_window_record(window)) {
        QPoint point(static_cast<std::int16_t>(low_word(long_parameter)), static_cast<std::int16_t>(high_word(long_parameter)));
        QPoint in_viewport = view->viewport()->mapFrom(view, point);
        if (view->itemAt(in_viewport))
            notify_parent(window, notification::list_double_click);
    }
}

}

MessageResult list_box_procedure(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    WindowRecord* record = find_window_record(window);
    if (!record)
        return 0;
    ListState& list = list_state(*record);
    QListWidget* view = view_of(*record);
    auto count = static_cast<int>(list.items.size());
    auto valid = [count](int index) { return index >= 0 && index < count; };
    auto text_argument = [long_parameter]() -> std::string_view {
        const char* text = reinterpret_cast<const char*>(long_parameter);
        return text ? std::string_view(text) : std::string_view();
    };
    auto index_argument = static_cast<int>(static_cast<std::int16_t>(word & 0xFFFF));

    switch (id) {
    case MessageId::LeftButtonDown:
    case MessageId::LeftButtonUp:
    case MessageId::LeftButtonDoubleClick:
    case MessageId::MouseMove:
        handle_pointer(*record, window, id, long_parameter);
        return 0;
    case MessageId::KeyDown: {
        if (word == key::tab || word == key::escape || word == key::enter)
            return 0;
        auto before = selection_snapshot(view);
        hand_back_input(window, id);
        if (WindowRecord* still = find_window_record(window)) {
            if ((still->style & list_style::notify) && selection_snapshot(view) != before)
                notify_parent(window, notification::list_selection_change);
        }
        return 0;
    }
    case MessageId::SetFocus:
        if (view)
            view->setFocus(Qt::OtherFocusReason);
        if (record->style & list_style::notify)
            notify_parent(window, notification::list_set_focus);
        return 0;
    case MessageId::KillFocus:
        if (record->style & list_style::notify)
            notify_parent(window, notification::list_kill_focus);
        return 0;
    default:
        break;
    }

    if (id == list_message::add_string) {
        std::string_view text = text_argument();
        int index = (record->style & list_style::sort) ? sorted_position(list, text) : count;
        return insert_item(*record, index, text);
    }
    if (id == list_message::insert_string)
        return insert_item(*record, index_argument, text_argument());
    if (id == list_message::delete_string) {
        if (!valid(index_argument))
            return list_error;
        list.used_bytes -= list.items[static_cast<std::size_t>(index_argument)].text.size() + 1;
        list.items.erase(list.items.begin() + index_argument);
        if (view) {
            QuietSelection quiet(view);
            delete view->takeItem(index_argument);
        }
        return static_cast<MessageResult>(list.items.size());
    }
    if (id == list_message::reset_content) {
        list.items.clear();
        list.used_bytes = 0;
        if (view) {
            QuietSelection quiet(view);
            view->clear();
        }
        return 0;
    }
    if (id == list_message::get_count)
        return count;
    if (id == list_message::get_text) {
        auto* out = reinterpret_cast<std::string*>(long_parameter);
        if (!valid(index_argument)) {
            if (out)
                out->clear();
            return list_error;
        }
        const std::string& text = list.items[static_cast<std::size_t>(index_argument)].text;
        if (out)
            *out = text;
        return static_cast<MessageResult>(text.size());
    }
    if (id == list_message::get_text_length)
        return valid(index_argument) ? static_cast<MessageResult>(list.items[static_cast<std::size_t>(index_argument)].text.size())
                                     : list_error;
    if (id == list_message::get_item_data)
        return valid(index_argument) ? list.items[static_cast<std::size_t>(index_argument)].data : list_error;
    if (id == list_message::set_item_data) {
        if (!valid(index_argument))
            return list_error;
        list.items[static_cast<std::size_t>(index_argument)].data = long_parameter;
        return 0;
    }
    if (id == list_message::get_current_selection) {
        if (!view)
            return list_error;
        int current = view->currentRow();
        if (is_multiple(*record))
            return current >= 0 ? current : 0;
        return current >= 0 && view->item(current)->isSelected() ? current : list_error;
    }
    if (id == list_message::get_caret_index)
        return view && view->currentRow() >= 0 ? view->currentRow() : 0;
    if (id == list_message::set_current_selection) {
        if (is_multiple(*record) || !view)
            return list_error;
        select_only(view, index_argument);
        return valid(index_argument) ? index_argument : list_error;
    }
    if (id == list_message::set_selection) {
        if (!is_multiple(*record) || !view)
            return list_error;
        int index = static_cast<int>(long_parameter);
        QuietSelection quiet(view);
        if (index == -1) {
            for (int i = 0; i < count; ++i)
                view->item(i)->setSelected(word != 0);
            return 0;
        }
        if (!valid(index))
            return list_error;
        view->item(index)->setSelected(word != 0);
        return 0;
    }
    if (id == list_message::get_selection) {
        if (!valid(index_argument) || !view)
            return list_error;
        return view->item(index_argument)->isSelected() ? 1 : 0;
    }
    if (id == list_message::get_selection_count) {
        if (!is_multiple(*record) || !view)
            return list_error;
        int selected = 0;
        for (int i = 0; i < count; ++i)
            selected += view->item(i)->isSelected() ? 1 : 0;
        return selected;
    }
    if (id == list_message::get_selected_items) {
        auto* out = reinterpret_cast<std::vector<int>*>(long_parameter);
        if (!is_multiple(*record) || !view || !out)
            return list_error;
        out->clear();
        for (int i = 0; i < count && out->size() < word; ++i) {
            if (view->item(i)->isSelected())
                out->push_back(i);
        }
        return static_cast<MessageResult>(out->size());
    }
    if (id == list_message::find_string || id == list_message::find_string_exact)
        return find_item(list, index_argument, text_argument(), id == list_message::find_string_exact);
    if (id == list_message::select_string) {
        MessageResult found = find_item(list, index_argument, text_argument(), false);
        if (found < 0 || !view)
            return list_error;
        if (is_multiple(*record)) {
            QuietSelection quiet(view);
            view->item(static_cast<int>(found))->setSelected(true);
            view->setCurrentRow(static_cast<int>(found), QItemSelectionModel::NoUpdate);
        } else {
            select_only(view, static_cast<int>(found));
        }
        return found;
    }
    if (id == list_message::get_top_index) {
        if (!view || count == 0)
            return 0;
        QListWidgetItem* top = view->itemAt(2, 2);
        return top ? view->row(top) : 0;
    }
    if (id == list_message::set_top_index) {
        if (!valid(index_argument) || !view)
            return list_error;
        view->scrollToItem(view->item(index_argument), QAbstractItemView::PositionAtTop);
        return 0;
    }
    if (id == list_message::directory)
        return fill_directory_listing(window, static_cast<std::uint16_t>(word), text_argument());
    return default_window_procedure(window, id, word, long_parameter);
}

QWidget* make_list_box_widget(WindowRecord& record, QWidget* parent)
{
    auto* view = new QListWidget(parent);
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
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setTextElideMode(Qt::ElideNone);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, selection_colour());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, selection_colour());
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setMouseTracking(true);
    route_input(view->viewport(), record.handle);
    return view;
}

}
