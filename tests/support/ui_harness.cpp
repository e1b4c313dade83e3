/*
 * Drives the program's windows from tests by sending Qt input events to the widgets behind window
 * handles, then handling the messages this queues. Helpers turn a control, list line or menu item
 * into a widget and a point; the senders ignore an empty target, so a click on something missing
 * does nothing. The queueing methods stop after sending, while their counterparts also pump. A
 * modal loop hook runs the scripted answers in the order they were given, and an idle hook ends
 * dialogs left open too long. Mismatches are collected as text, which a test has to read for
 * itself.
 */
#include "tests/support/ui_harness.h"
#include "tests/support/window_image.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <cstdlib>

#include <gtest/gtest.h>

namespace platform::ui::testing {

namespace {

// Time since the first call, which starts the clock and so returns about zero. Only differences
// between two results mean anything; the dialog patience and pump_for both work that way.
long long now_milliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

Qt::KeyboardModifiers qt_modifiers(Modifiers modifiers)
{
    Qt::KeyboardModifiers result;
    if (modifiers.shift)
        result |= Qt::ShiftModifier;
    if (modifiers.control)
        result |= Qt::ControlModifier;
    if (modifiers.alt)
        result |= Qt::AltModifier;
    return result;
}

// Letters and digits are mapped by their offset, so 'C' becomes Qt::Key_A + 2, which is Qt::Key_C.
// A key without a mapping gives 0, and the event then carries at most text.
int qt_key(int virtual_key, bool shift)
{
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return Qt::Key_A + (virtual_key - 'A');
    if (virtual_key >= '0' && virtual_key <= '9')
        return Qt::Key_0 + (virtual_key - '0');
    if (virtual_key >= key::f1 && virtual_key <= key::f12)
        return Qt::Key_F1 + (virtual_key - key::f1);
    switch (virtual_key) {
    case key::back: return Qt::Key_Backspace;
    // Qt reports Shift+Tab as a key of its own, so the shift modifier alone would not look like a
    // real backward tab.
    case key::tab: return shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case key::enter: return Qt::Key_Return;
    case key::shift: return Qt::Key_Shift;
    case key::control: return Qt::Key_Control;
    case key::alt: return Qt::Key_Alt;
    case key::escape: return Qt::Key_Escape;
    case key::space: return Qt::Key_Space;
    case key::page_up: return Qt::Key_PageUp;
    case key::page_down: return Qt::Key_PageDown;
    case key::end: return Qt::Key_End;
    case key::home: return Qt::Key_Home;
    case key::left: return Qt::Key_Left;
    case key::up: return Qt::Key_Up;
    case key::right: return Qt::Key_Right;
    case key::down: return Qt::Key_Down;
    case key::insert: return Qt::Key_Insert;
    case key::del: return Qt::Key_Delete;
    default: return 0;
    }
}

// The text a keyboard would deliver along with the key: 'A' gives "a", or "A" with shift. With
// control held there is none, and digits ignore shift.
QString key_text(int virtual_key, Modifiers modifiers)
{
    if (modifiers.control)
        return {};
    if (virtual_key >= 'A' && virtual_key <= 'Z')
        return QString(QChar(modifiers.shift ? virtual_key : virtual_key + ('a' - 'A')));
    if (virtual_key >= '0' && virtual_key <= '9')
        return QString(QChar(virtual_key));
    switch (virtual_key) {
    case key::enter: return QStringLiteral("\r");
    case key::escape: return QStringLiteral("\x1b");
    case key::tab: return QStringLiteral("\t");
    case key::back: return QStringLiteral("\b");
    case key::space: return QStringLiteral(" ");
    default: return {};
    }
}

// An open popup comes first because Qt gives it the keyboard while it is shown, whatever has the
// focus. The active window is the last resort, and the result is null when there is none either.
QWidget* keyboard_target()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* widget = widget_of(get_focus()))
        return widget;
    return widget_of(get_active_window());
}

// Delivers one key event synchronously. The target is looked up afresh for each event, so a
// release can reach another widget than its press if the press moved the focus.
void send_key(QEvent::Type type, int virtual_key, Modifiers modifiers, const QString& text = QString())
{
    QWidget* target = keyboard_target();
    if (!target)
        return;
    int key = virtual_key ? qt_key(virtual_key, modifiers.shift) : 0;
    // A null text means "derive it from the key". Callers that type characters pass their own
    // text, which is then used unchanged, even with virtual key 0.
    QString shown = text.isNull() ? key_text(virtual_key, modifiers) : text;
    QKeyEvent event(type, key, qt_modifiers(modifiers), shown);
    QCoreApplication::sendEvent(target, &event);
}

// A point in the widget's own coordinates. A null widget means nothing was found, and both mouse
// senders then do nothing.
struct PointerTarget {
    QWidget* widget = nullptr;
    QPoint point;
};

void send_mouse(const PointerTarget& target, QEvent::Type type, Qt::KeyboardModifiers modifiers)
{
    if (!target.widget)
        return;
    QPointF local(target.point);
    QPointF global(target.widget->mapToGlobal(target.point));
    // Qt's button state describes the moment after the event, so the left button counts as held
    // for a press or double click but no longer for its release.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, Qt::LeftButton, held, modifiers);
    QCoreApplication::sendEvent(target.widget, &event);
}

// Looks among the frame's direct children only, so a menu bar deeper inside the window is not
// taken for its own. Hidden bars are passed over.
QMenuBar* menu_bar_of(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    if (!record || !record->frame)
        return nullptr;
    for (QMenuBar* bar : record->frame->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->isVisible())
            return bar;
    }
    return nullptr;
}

// Null also when the active popup is something other than a menu, such as the list of a combo box.
QMenu* open_popup()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Positions index the popup's actions, separators included, as in open_menu_items. Without an open
// menu, or with a position out of range, the target stays empty.
PointerTarget menu_item_centre(int position)
{
    PointerTarget target;
    QMenu* popup = open_popup();
    if (!popup || position < 0 || position >= popup->actions().size())
        return target;
    target.widget = popup;
    target.point = popup->actionGeometry(popup->actions().at(position)).center();
    return target;
}

void send_mouse_move(const PointerTarget& target)
{
    if (!target.widget)
        return;
    QPointF local(target.point);
    QPointF global(target.widget->mapToGlobal(target.point));
    QMouseEvent event(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target.widget, &event);
}

PointerTarget control_centre(WindowHandle control)
{
    PointerTarget target;
    target.widget = widget_of(control);
    if (target.widget)
        target.point = target.widget->rect().center();
    return target;
}

PointerTarget list_line(WindowHandle control, int line)
{
    PointerTarget target;
    auto* view = qobject_cast<QListWidget*>(widget_of(control));
    if (!view || line < 0 || line >= view->count())
        return target;
    // Scrolling has to come before the rectangle is taken: visualItemRect depends on the scroll
    // position, and a line out of view would give a point outside the viewport.
    view->scrollToItem(view->item(line));
    // An item view receives its mouse input through the viewport, and visualItemRect is in
    // viewport coordinates too.
    target.widget = view->viewport();
    target.point = view->visualItemRect(view->item(line)).center();
    return target;
}

}

// The display connection ends with the test program, before the exit.
class WindowSystemEnvironment : public ::testing::Environment {
public:
    void TearDown() override { stop_window_system(); }
};

void start_window_system_for_tests()
{
    // Static because Qt's application object keeps referring to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "vorlex-tests";
    static char* argv[] = {name, nullptr};
    if (window_system_started())
        return;
    // The final 0 keeps a platform already set in the environment, so a run can choose another
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    start_window_system(argc, argv);
    ::testing::AddGlobalTestEnvironment(new WindowSystemEnvironment);
}

UiHarness::UiHarness()
{
    start_window_system_for_tests();
    reset_window_system();
    // Both hooks capture this harness, so it must stay at its address and outlive them. They are
    // set after the reset, which clears what an earlier test left behind.
    set_modal_loop_hook([this](WindowHandle dialog) { on_modal_loop(dialog); });
    set_idle_hook([this] { on_idle(); });
}

UiHarness::~UiHarness()
{
    // The hooks go first, so that nothing during the reset can call into a harness that is being
    // destroyed.
    set_modal_loop_hook({});
    set_idle_hook({});
    reset_window_system();
}

void UiHarness::expect_dialog(int template_number, Answer answer)
{
    m_expected.push_back(Expected{template_number, std::move(answer)});
}

// Runs when a modal loop starts. The dialog is recorded as seen and open before it is compared, so
// unexpected ones appear in dialogs_seen as well.
void UiHarness::on_modal_loop(WindowHandle dialog)
{
    WindowRecord* record = find_window_record(dialog);
    int number = record ? record->template_number : 0;
    m_seen.push_back(number);
    m_open.push_back(OpenDialog{dialog, now_milliseconds()});
    if (m_expected.empty()) {
        m_failures.push_back("dialog " + std::to_string(number) + " opened unexpectedly");
        end_dialog(dialog, -1);
        return;
    }
    // The expectation is taken out of the list before its answer runs, since the answer may add
    // expectations or open a further dialog, which enters this method again. A mismatch uses it up
    // too: with 5 and 7 expected, an opening 7 fails against 5 and leaves 7 waiting.
    Expected expected = std::move(m_expected.front());
    m_expected.erase(m_expected.begin());
    if (expected.template_number != number) {
        m_failures.push_back("dialog " + std::to_string(number) + " opened where dialog "
                             + std::to_string(expected.template_number) + " was expected");
        end_dialog(dialog, -1);
        return;
    }
    // An empty answer leaves the dialog open, to be closed by other means or ended by on_idle when
    // the patience runs out.
    if (expected.answer)
        expected.answer(*this, dialog);
}

void UiHarness::on_idle()
{
    long long now = now_milliseconds();
    for (auto it = m_open.begin(); it != m_open.end();) {
        WindowRecord* record = find_window_record(it->dialog);
        if (!record || record->dialog_ended) {
            // erase returns the entry that follows, so this path must skip the increment below.
            it = m_open.erase(it);
            continue;
        }
        // With the default of 5000, a dialog opened at 1000 is still tolerated at 6000 and ended
        // from 6001 on.
        if (now - it->opened_at > patience_milliseconds) {
            m_failures.push_back("dialog " + std::to_string(record->template_number) + " was never closed");
            end_dialog(it->dialog, -1);
        }
        ++it;
    }
}

WindowHandle UiHarness::find_window_by_template(int template_number) const
{
    for (WindowHandle window : top_level_windows()) {
        WindowRecord* record = find_window_record(window);
        // A dialog that has ended may still have its record, so it is skipped here; otherwise a
        // test could find it in place of a newer one with the same template.
        if (record && record->template_number == template_number && !record->dialog_ended)
            return window;
    }
    return {};
}

// The caption must match exactly. The first match in the order of top_level_windows wins, and an
// empty handle means none.
WindowHandle UiHarness::find_window_by_caption(std::string_view caption) const
{
    for (WindowHandle window : top_level_windows()) {
        if (get_window_text(window) == caption)
            return window;
    }
    return {};
}

WindowHandle UiHarness::control(WindowHandle dialog, int id) const
{
    return get_dlg_item(dialog, id);
}

std::string UiHarness::text(WindowHandle dialog, int id) const
{
    return get_window_text(get_dlg_item(dialog, id));
}

int UiHarness::check_state(WindowHandle dialog, int id) const
{
    return is_dlg_button_checked(dialog, id);
}

bool UiHarness::is_enabled(WindowHandle dialog, int id) const
{
    return is_window_enabled(get_dlg_item(dialog, id));
}

std::vector<std::string> UiHarness::list_lines(WindowHandle dialog, int id) const
{
    WindowHandle list = get_dlg_item(dialog, id);
    std::vector<std::string> lines;
    MessageResult count = list_get_count(list);
    for (int i = 0; i < count; ++i) {
        std::string line;
        list_get_text(list, i, line);
        lines.push_back(line);
    }
    return lines;
}

std::vector<int> UiHarness::list_marked(WindowHandle dialog, int id) const
{
    WindowHandle list = get_dlg_item(dialog, id);
    std::vector<int> marked;
    MessageResult count = list_get_count(list);
    for (int i = 0; i < count; ++i) {
        // Only a positive result counts as selected; zero and negative results are left out.
        if (list_get_selection(list, i) > 0)
            marked.push_back(i);
    }
    return marked;
}

void UiHarness::click(WindowHandle dialog, int id)
{
    PointerTarget target = control_centre(get_dlg_item(dialog, id));
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
    pump();
}

void UiHarness::queue_click(WindowHandle dialog, int id)
{
    PointerTarget target = control_centre(get_dlg_item(dialog, id));
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
}

void UiHarness::click_list_line(WindowHandle dialog, int id, int line, Modifiers modifiers)
{
    PointerTarget target = list_line(get_dlg_item(dialog, id), line);
    send_mouse(target, QEvent::MouseButtonPress, qt_modifiers(modifiers));
    send_mouse(target, QEvent::MouseButtonRelease, qt_modifiers(modifiers));
    pump();
}

// Follows the sequence Qt delivers for a real double click, where the second press arrives as
// MouseButtonDblClick. Nothing is pumped in between, so messages queued by the first click wait
// until the whole sequence is sent.
void UiHarness::double_click_list_line(WindowHandle dialog, int id, int line)
{
    PointerTarget target = list_line(get_dlg_item(dialog, id), line);
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonDblClick, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
    pump();
}

void UiHarness::type(WindowHandle dialog, int id, std::string_view text)
{
    // The click also pumps, so a focus change that goes through the queue is done before the first
    // character looks for its target.
    click(dialog, id);
    type_characters(text);
}

void UiHarness::press_key(int virtual_key, Modifiers modifiers)
{
    send_key(QEvent::KeyPress, virtual_key, modifiers);
    send_key(QEvent::KeyRelease, virtual_key, modifiers);
    pump();
}

void UiHarness::queue_key(int virtual_key, Modifiers modifiers)
{
    send_key(QEvent::KeyPress, virtual_key, modifiers);
    send_key(QEvent::KeyRelease, virtual_key, modifiers);
}

void UiHarness::hold_key(int virtual_key)
{
    send_key(QEvent::KeyPress, virtual_key, {});
    pump();
}

void UiHarness::release_key(int virtual_key)
{
    send_key(QEvent::KeyRelease, virtual_key, {});
    pump();
}

void UiHarness::type_characters(std::string_view text)
{
    for (char character : text) {
        QString shown = to_qt(std::string(1, character));
        // Holds the byte as given, not converted to upper case; being unsigned, values above 127
        // do not turn negative in the comparisons.
        auto upper = static_cast<unsigned char>(character);
        int virtual_key = 0;
        Modifiers modifiers;
        if (upper >= 'a' && upper <= 'z') {
            // Virtual keys for letters are the capitals: 'b' becomes 'B' without shift, while 'B'
            // gives the same key with shift. Characters matching no branch, such as '.', keep key
            // 0 and travel as text alone.
            virtual_key = upper - 'a' + 'A';
        } else if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9')) {
            virtual_key = upper;
            modifiers.shift = upper >= 'A' && upper <= 'Z';
        } else if (upper == ' ') {
            virtual_key = key::space;
        }
        send_key(QEvent::KeyPress, virtual_key, modifiers, shown);
        send_key(QEvent::KeyRelease, virtual_key, modifiers, shown);
    }
    pump();
}

void UiHarness::type_utf8(std::string_view utf8)
{
    // Splitting by code point keeps a character outside the basic plane in one event, as a
    // surrogate pair, instead of two halves.
    for (char32_t code_point : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        QString shown = QString::fromUcs4(&code_point, 1);
        send_key(QEvent::KeyPress, 0, {}, shown);
        send_key(QEvent::KeyRelease, 0, {}, shown);
    }
    pump();
}

void UiHarness::close_window(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    if (!widget)
        return;
    QCloseEvent event;
    // Sends the bare event where QWidget::close would also hide the widget once it is accepted, so
    // what happens next is left to the window's own handling.
    QCoreApplication::sendEvent(widget, &event);
    pump();
}

QImage window_image(WindowHandle window)
{
    QWidget* widget = widget_of(window);
    return widget ? widget->grab().toImage() : QImage();
}

void UiHarness::pump()
{
    Message message;
    // The bound lets the call return even if handlers keep posting new messages; whatever is left
    // stays queued for the next pump.
    for (int handled = 0; handled < 10000 && peek_message(message); ++handled) {
        WindowHandle top = top_level_window(message.window);
        // Dialogs get the first look at their messages, as in a dialog loop. One that was used
        // there must not be dispatched again, or it would take effect twice.
        if (top && is_dialog(top) && is_dialog_message(top, message))
            continue;
        translate_message(message);
        dispatch_message(message);
    }
}

void UiHarness::pump_for(int milliseconds)
{
    long long until = now_milliseconds() + milliseconds;
    while (now_milliseconds() < until) {
        pump();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Handles what the last round of Qt events put into the queue after that round's pump.
    pump();
}

std::vector<std::string> UiHarness::menu_titles(WindowHandle window) const
{
    std::vector<std::string> titles;
    if (QMenuBar* bar = menu_bar_of(window)) {
        for (QAction* action : bar->actions())
            titles.push_back(from_qt(action->text()));
    }
    return titles;
}

// Positions match those of menu_titles, since both index the bar's actions. A position out of
// range does nothing.
void UiHarness::open_menu(WindowHandle window, int title_position)
{
    QMenuBar* bar = menu_bar_of(window);
    if (!bar || title_position < 0 || title_position >= bar->actions().size())
        return;
    PointerTarget target{bar, bar->actionGeometry(bar->actions().at(title_position)).center()};
    send_mouse_move(target);
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
    pump();
}

// Separators appear as empty strings, which keeps each index usable as a position for
// click_menu_item.
std::vector<std::string> UiHarness::open_menu_items() const
{
    std::vector<std::string> items;
    if (QMenu* popup = open_popup()) {
        for (QAction* action : popup->actions())
            items.push_back(action->isSeparator() ? std::string() : from_qt(action->text()));
    }
    return items;
}

void UiHarness::point_at_menu_item(int position)
{
    // The popup follows the pointer only once it has clearly moved.
    PointerTarget target = menu_item_centre(position);
    for (int motion = 0; motion < 8; ++motion)
        send_mouse_move(target);
    pump();
}

void UiHarness::click_menu_item(int position)
{
    queue_menu_click(position);
    pump();
}

void UiHarness::queue_menu_click(int position)
{
    PointerTarget target = menu_item_centre(position);
    // The same repeated moves as in point_at_menu_item, so that the popup has the item selected
    // before the press arrives.
    for (int motion = 0; motion < 8; ++motion)
        send_mouse_move(target);
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
}

void UiHarness::click_beside_menu()
{
    QMenu* popup = open_popup();
    if (!popup)
        return;
    // The point lies 40 pixels past the right and bottom edges, yet the events go to the popup
    // itself, because Qt sends it the mouse input outside its area while it is open.
    PointerTarget target{popup, QPoint(popup->width() + 40, popup->height() + 40)};
    send_mouse(target, QEvent::MouseButtonPress, Qt::NoModifier);
    send_mouse(target, QEvent::MouseButtonRelease, Qt::NoModifier);
    pump();
}

bool UiHarness::menu_is_open() const
{
    return open_popup() != nullptr;
}

}
