/*
 * Shows menu records as Qt menus and turns what the user does there into window messages.
 * show_menu_bar moves the window's widget into a frame when a menu is first set, then builds a bar
 * whose actions mirror the records, with add_item and fill_popup calling each other for nested
 * popups. Signal handlers keep menu handles instead of record pointers, because a handler of a
 * sent message may destroy the menu. Highlights are sent at once, while a chosen item is posted as
 * Command. Records point to their actions while shown, and forget_actions must clear those
 * pointers before a bar is replaced.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/internal/menu_internals.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/internal/window_state.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <optional>
#include <utility>

namespace platform::ui {

namespace {

// Names the events that the bar of a disabled window swallows; painting, resizing and the rest
// still reach it.
bool is_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Flags go into the low word and the menu into the high word: a grayed item (0x0001) in popup
// 0x4001 gives 0x40010001. The window is tested because an earlier message may have destroyed it.
void send_menu_select(WindowHandle window, WordParam item, std::uint16_t flags, MenuHandle menu)
{
    if (is_window(window))
        send_message(window, MessageId::MenuSelect, item, make_long(flags, menu.value));
}

std::uint16_t shown_state(const MenuItemRecord& item)
{
    return static_cast<std::uint16_t>(item.state & (menu_flag::grayed | menu_flag::disabled | menu_flag::checked));
}

// The bar of one window; it knows whether the user is moving through its menus.
class MenuBarWidget : public QMenuBar {
public:
    MenuBarWidget(WindowHandle window, MenuHandle menu, QWidget* parent)
        : QMenuBar(parent), m_window(window), m_menu(menu)
    {
        // Keeps the bar a widget inside the frame on platforms that would move it into a
        // system-wide menu bar.
        setNativeMenuBar(false);
        // fit_frame reads this height to place the client area, so it must be set before the first
        // layout.
        setFixedHeight(get_system_metrics(SystemMetric::MenuHeight));
    }

    MenuHandle menu() const { return m_menu; }

    // The order of messages is InitMenu once per tracking, then MenuSelect for the title, then
    // InitMenuPopup. For popup 0x4001 held by 0x4000 with a plain title, MenuSelect carries the
    // word 0x4001 and the long 0x40000010.
    void popup_opening(MenuRecord& popup, MenuHandle holder, int position)
    {
        if (!m_tracking) {
            // Set before sending, so that a popup opened while the window handles InitMenu does
            // not start tracking again.
            m_tracking = true;
            if (is_window(m_window))
                send_message(m_window, MessageId::InitMenu, m_menu.value);
        }
        // Without a matching title the popup is still reported, just without state bits.
        const MenuItemRecord* title = nullptr;
        if (MenuRecord* holding = find_menu_record(holder); holding && position < int(holding->items.size()))
            title = &holding->items[static_cast<std::size_t>(position)];
        select(popup.handle.value, static_cast<std::uint16_t>(menu_flag::popup | (title ? shown_state(*title) : 0)),
               holder);
        if (is_window(m_window))
            send_message(m_window, MessageId::InitMenuPopup, popup.handle.value, make_long(static_cast<std::uint16_t>(position), 0));
    }

    // A popup closed: tracking ends unless another popup of this bar opens at once.
    void popup_closing()
    {
        // Qt signals before the popup is hidden, so a test made now would still see it open. The
        // zero timer tests after control returns to the event loop, when a neighbouring popup that
        // replaces it is already visible.
        QPointer<MenuBarWidget> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->any_popup_open())
                self->end_tracking();
        });
    }

    // May be called twice for one closing, from chosen and from the timer; m_tracking lets the
    // window hear of the end once.
    void end_tracking()
    {
        if (!m_tracking)
            return;
        m_tracking = false;
        // Forgotten so that the same item is reported again the next time the menu opens.
        m_last_select = {};
        send_menu_select(m_window, 0, menu_closed, {});
    }

    // The display repeats a highlight on every move of the pointer; the window hears of changes only.
    void select(WordParam item, std::uint16_t flags, MenuHandle menu)
    {
        LongParam long_parameter = make_long(flags, menu.value);
        if (m_last_select && m_last_select->first == item && m_last_select->second == long_parameter)
            return;
        m_last_select = std::pair(item, long_parameter);
        send_menu_select(m_window, item, flags, menu);
    }

    // Tracking ends first, so the window gets the closing MenuSelect before the posted Command.
    // Its handler may destroy the window, hence the test before posting.
    void chosen(int id)
    {
        end_tracking();
        if (is_window(m_window))
            post_message(m_window, MessageId::Command, static_cast<WordParam>(id), 0);
    }

protected:
    // A disabled window takes no input, its menu bar included.
    bool event(QEvent* event) override
    {
        // Returning true marks the event as handled, so QMenuBar does not see it.
        if (is_input(event->type()) && !is_window_enabled(m_window))
            return true;
        return QMenuBar::event(event);
    }

private:
    // Nested popups are found too, because add_item makes the bar the parent of each QMenu at
    // whatever depth.
    bool any_popup_open() const
    {
        const auto popups = findChildren<QMenu*>();
        for (QMenu* popup : popups) {
            if (popup->isVisible())
                return true;
        }
        return false;
    }

    WindowHandle m_window;
    MenuHandle m_menu;
    bool m_tracking = false;
    // Empty until the first highlight of a tracking, so that one is sent whatever it is.
    std::optional<std::pair<WordParam, LongParam>> m_last_select;
};

// Separators are never highlighted by the display; pointing at one still
// tells the window, so that it can clear what it showed for the last item.
class SeparatorWatch : public QObject {
public:
    // The menu is the parent, so the filter is deleted together with the popup it watches.
    SeparatorWatch(MenuBarWidget& bar, MenuHandle popup, QMenu* menu)
        : QObject(menu), m_bar(&bar), m_popup(popup), m_menu(menu)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_menu && event->type() == QEvent::MouseMove && m_bar) {
            QAction* action = m_menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (action && action->isSeparator())
                m_bar->select(0, menu_flag::separator, m_popup);
        }
        // The menu still handles the event itself; repeated moves over one separator are dropped
        // by select.
        return false;
    }

private:
    QPointer<MenuBarWidget> m_bar;
    MenuHandle m_popup;
    QMenu* m_menu;
};

// Looks at direct children of the frame, so a bar loses its place as soon as it is taken out of
// the frame.
MenuBarWidget* bar_of(const WindowRecord& record)
{
    if (!record.frame)
        return nullptr;
    return record.frame->findChild<MenuBarWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// Declared ahead because add_item fills popups and fill_popup adds items.
void fill_popup(MenuBarWidget& bar, QMenu& qt_menu, MenuRecord& record);

// One item of a bar or popup becomes an action of `container` (a QMenuBar or QMenu).
template <typename Container>
void add_item(MenuBarWidget& bar, Container& container, MenuRecord& holder, std::size_t position)
{
    MenuItemRecord& item = holder.items[position];
    if (item.separator) {
        item.action = container.addSeparator();
        return;
    }
    // The bar owns the QMenu, since addMenu does not take ownership. An item without a popup
    // record becomes a plain action.
    if (MenuRecord* popup = find_menu_record(item.popup)) {
        auto* qt_menu = new QMenu(&bar);
        qt_menu->setTitle(to_qt(item.text));
        popup->shown_popup = qt_menu;
        item.action = container.addMenu(qt_menu);
        // Handles are captured instead of the records, which may be gone when the signal comes.
        MenuHandle popup_handle = popup->handle;
        MenuHandle holder_handle = holder.handle;
        int index = static_cast<int>(position);
        QObject::connect(qt_menu, &QMenu::aboutToShow, &bar, [&bar, popup_handle, holder_handle, index] {
            if (MenuRecord* shown = find_menu_record(popup_handle))
                bar.popup_opening(*shown, holder_handle, index);
        });
        QObject::connect(qt_menu, &QMenu::aboutToHide, &bar, [&bar] { bar.popup_closing(); });
        fill_popup(bar, *qt_menu, *popup);
    } else {
        item.action = container.addAction(to_qt(item.text));
        int id = item.id;
        QObject::connect(item.action, &QAction::triggered, &bar, [&bar, id] { bar.chosen(id); });
    }
    // A new action starts enabled and unchecked, so the record's state is applied here.
    update_menu_action(item);
}

void fill_popup(MenuBarWidget& bar, QMenu& qt_menu, MenuRecord& record)
{
    for (std::size_t i = 0; i < record.items.size(); ++i)
        add_item(bar, qt_menu, record, i);
    MenuHandle handle = record.handle;
    QObject::connect(&qt_menu, &QMenu::hovered, &bar, [&bar, handle](QAction* action) {
        MenuRecord* shown = find_menu_record(handle);
        if (!shown)
            return;
        for (const MenuItemRecord& item : shown->items) {
            // An action that belongs to no item of this record is ignored.
            if (item.action != action || item.separator)
                continue;
            if (item.popup)
                bar.select(item.popup.value, static_cast<std::uint16_t>(menu_flag::popup | shown_state(item)), handle);
            else
                bar.select(static_cast<WordParam>(item.id), shown_state(item), handle);
            return;
        }
    });
    qt_menu.installEventFilter(new SeparatorWatch(bar, handle, &qt_menu));
}

// Clears the links down through the popups, so that later item changes do not reach actions of a
// bar that is being taken away.
void forget_actions(MenuRecord& record)
{
    record.shown_popup = nullptr;
    record.shown_bar = nullptr;
    for (MenuItemRecord& item : record.items) {
        item.action = nullptr;
        if (MenuRecord* popup = find_menu_record(item.popup))
            forget_actions(*popup);
    }
}

// The bar on top, the client area below it.
void fit_frame(WindowRecord& record)
{
    QWidget* frame = record.frame;
    QWidget* client = record.widget;
    if (!frame || !client)
        return;
    MenuBarWidget* bar = bar_of(record);
    int bar_height = bar ? bar->height() : 0;
    if (bar)
        bar->setGeometry(0, 0, frame->width(), bar_height);
    // A frame 300 wide and 200 high with a bar 20 high leaves the client 300 by 180 at (0, 20). A
    // frame lower than its bar gives height 0, not a negative one.
    client->setGeometry(0, bar_height, frame->width(), std::max(0, frame->height() - bar_height));
}

class MenuFrame : public QWidget {
public:
    MenuFrame(WindowHandle window, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_window(window) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Looked up by handle for each resize; without a record there is nothing to lay out.
        if (WindowRecord* record = find_window_record(m_window))
            fit_frame(*record);
    }

private:
    WindowHandle m_window;
};

// The window's widget moves into a desktop window of its own, below the bar.
void make_frame(WindowRecord& record)
{
    QWidget* client = record.widget;
    // Geometry, visibility, title and flags must be read before setParent, which hides the widget,
    // resets its window flags and makes its position relative to the frame.
    QRect geometry = client->geometry();
    bool shown = client->isVisible();
    auto* frame = new MenuFrame(record.handle, client->windowFlags());
    frame->setWindowTitle(client->windowTitle());
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setFont(client->font());
    frame->setFocusPolicy(Qt::NoFocus);
    route_input(frame, record.handle);
    client->setParent(frame);
    // Undoes the hiding by setParent; the client appears once the frame is visible.
    client->show();
    // Set before the frame is sized, because its resize event lays out the client through the
    // record.
    record.frame = frame;
    // The frame takes over the window's old outline, so the bar's height is taken from the client
    // area.
    frame->setGeometry(geometry);
    if (shown)
        frame->show();
}

}

// Once made, the frame stays: with an empty menu the bar goes and the client fills the frame.
bool show_menu_bar(WindowRecord& record, MenuRecord* menu)
{
    if (!record.widget)
        return false;
    if (!record.frame && !menu)
        return true;
    if (!record.frame)
        make_frame(record);
    if (MenuBarWidget* old_bar = bar_of(record)) {
        // Must come before the new bar is built. When the same menu is set again, clearing later
        // would wipe the links to the new actions.
        if (MenuRecord* shown = find_menu_record(old_bar->menu()))
            forget_actions(*shown);
        old_bar->hide();
        // Out of the frame, the old bar is no longer found by bar_of, so layout uses the new one.
        old_bar->setParent(nullptr);
        // Its popup may be the one whose signal is running now.
        state().graveyard.push_back(old_bar);
    }
    if (menu) {
        auto* bar = new MenuBarWidget(record.handle, menu->handle, record.frame);
        menu->shown_bar = bar;
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            add_item(*bar, *bar, *menu, i);
        // A child added to a visible parent stays hidden until it is shown.
        bar->show();
    }
    fit_frame(record);
    return true;
}

// Copies the record's state to its action. A menu that is not shown has no actions, and its state
// is applied when add_item builds them.
void update_menu_action(const MenuItemRecord& item)
{
    QAction* action = item.action;
    if (!action || item.separator)
        return;
    action->setText(to_qt(item.text));
    action->setEnabled((item.state & (menu_flag::grayed | menu_flag::disabled)) == 0);
    bool checked = (item.state & menu_flag::checked) != 0;
    // An unchecked item is not checkable, so choosing it does not make Qt tick it; the tick comes
    // from check_menu_item.
    action->setCheckable(checked);
    action->setChecked(checked);
}

// True means the character belonged to an item on the bar, even if nothing opened. With duplicate
// mnemonics the first item that matches is taken.
bool open_menu_by_mnemonic(WindowHandle window, char character)
{
    WindowRecord* record = find_window_record(window);
    MenuBarWidget* bar = record ? bar_of(*record) : nullptr;
    MenuRecord* menu = record ? find_menu_record(record->menu) : nullptr;
    char wanted = ansi_upper_char(character);
    if (!bar || !menu || wanted == 0 || !is_window_enabled(window))
        return false;
    for (MenuItemRecord& item : menu->items) {
        if (item.separator || !item.action || mnemonic_of(item.text) != wanted)
            continue;
        // A disabled title uses up the key without opening its popup.
        if (!item.action->isEnabled())
            return true;
        QMenu* popup = item.action->menu();
        if (!popup) {
            // An item directly on the bar has nothing to open, so it is chosen at once.
            bar->chosen(item.id);
            return true;
        }
        // Opens the popup. The loop then highlights the first item that can be chosen: after a
        // grayed item and a separator, that is the third. If none can be chosen, the popup stays
        // open without a highlight.
        bar->setActiveAction(item.action);
        const auto actions = popup->actions();
        for (QAction* action : actions) {
            if (!action->isSeparator() && action->isEnabled()) {
                popup->setActiveAction(action);
                break;
            }
        }
        return true;
    }
    return false;
}

// Gives the widget that stands on the desktop: the frame once there is one, otherwise the window's
// own widget.
QWidget* desktop_widget(const WindowRecord& record)
{
    return record.frame ? record.frame.data() : record.widget.data();
}

// Lays out the bar and client again for callers elsewhere; does nothing for a window without a
// frame.
void fit_menu_frame(WindowRecord& record)
{
    fit_frame(record);
}

}
