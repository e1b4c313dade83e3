/*
 * Runs the old platform's message loop on top of Qt's event loop. Fetching looks in a fixed order
 * for a posted message, a pending quit, a window needing paint and a due timer, and lets Qt
 * process its events when there is none. A fetched message goes through translate_message, which
 * may put a character in front of the queue, and then dispatch_message, which calls the window's
 * procedure. The shared state holds the queue, timers, key table and the Qt events behind input
 * messages. Key states change when a message is removed from the queue, so they match what the
 * program has read so far.
 */
#include "platform/ui/quit_at_first_idle.h"

#include "platform/text_and_time/charset.h"
#include "platform/ui/internal/window_state.h"

#include <QApplication>
#include <QInputEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>

namespace platform::ui {

namespace {

using Clock = std::chrono::steady_clock;

// The window must be the very same one; messages for its children do not match. Two Null ids let
// every id through, otherwise the range includes both ends.
bool matches(const Message& message, const MessageFilter& filter)
{
    if (filter.window && message.window != filter.window)
        return false;
    if (filter.first == MessageId::Null && filter.last == MessageId::Null)
        return true;
    auto id = static_cast<std::uint32_t>(message.id);
    return id >= static_cast<std::uint32_t>(filter.first) && id <= static_cast<std::uint32_t>(filter.last);
}

// Bit 0x80 of an entry means down, bit 0x01 is the toggle. The toggle flips only when the key was
// up, so auto-repeat leaves it alone: from 0x00 a press gives 0x81, a repeat 0x81, the release
// 0x01 and the next press 0x80.
void note_key_state(const Message& message)
{
    auto& s = state();
    if (message.input) {
        auto found = s.input_events.find(message.input);
        if (found != s.input_events.end() && found->second.event) {
            auto* input = dynamic_cast<QInputEvent*>(found->second.event.get());
            if (input) {
                // The modifiers come from the event itself, so Shift counts as held for a key
                // typed with it even if it has been released since. The toggle bit is kept.
                auto set_down = [&s](int key, bool down) {
                    s.key_state[key] = static_cast<std::uint8_t>((s.key_state[key] & 0x01) | (down ? 0x80 : 0));
                };
                set_down(key::shift, input->modifiers().testFlag(Qt::ShiftModifier));
                set_down(key::control, input->modifiers().testFlag(Qt::ControlModifier));
                set_down(key::alt, input->modifiers().testFlag(Qt::AltModifier));
            }
        }
    }
    bool down = message.id == MessageId::KeyDown || message.id == MessageId::SystemKeyDown;
    bool up = message.id == MessageId::KeyUp || message.id == MessageId::SystemKeyUp;
    if ((down || up) && message.word_parameter < 256) {
        std::uint8_t& entry = s.key_state[message.word_parameter];
        if (down && !(entry & 0x80))
            entry ^= 0x01;
        entry = static_cast<std::uint8_t>((entry & 0x01) | (down ? 0x80 : 0));
    }
}

bool is_key_message(MessageId id)
{
    return id == MessageId::KeyDown || id == MessageId::KeyUp || id == MessageId::SystemKeyDown
        || id == MessageId::SystemKeyUp;
}

// A key typed ahead goes to the control that has the focus when the key is
// taken from the queue, as on the old platform: letters typed after a Tab
// land in the control the Tab moved to, however fast they came. Within the
// key's own top-level window only.
void follow_keyboard_focus(Message& message)
{
    auto& s = state();
    WindowHandle focus = s.focus;
    if (!is_key_message(message.id) || !focus || focus == message.window || !is_window(focus)
        || !is_window(message.window) || top_level_window(focus) != top_level_window(message.window))
        return;
    message.window = focus;
    auto found = s.input_events.find(message.input);
    if (found == s.input_events.end())
        return;
    // The Qt event must follow to the same place, or hand_back_input would deliver it to the old
    // control. Qt's focus widget is used if it belongs to the focus window, otherwise that
    // window's own widget.
    QWidget* target = QApplication::focusWidget();
    if (!target || record_of_widget(target) != find_window_record(focus))
        target = widget_of(focus);
    found->second.target = target;
}

// Takes the oldest match and leaves earlier messages that do not match in place. With Peek::Keep
// neither the key states nor the message's window change.
bool take_queued(Message& message, const MessageFilter& filter, Peek peek)
{
    auto& queue = state().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, filter))
            continue;
        message = *it;
        if (peek == Peek::Remove) {
            queue.erase(it);
            note_key_state(message);
            follow_keyboard_focus(message);
        }
        return true;
    }
    return false;
}

// Quit is a flag and not a queue entry: posting it twice gives one message with the later code. A
// filter for one window hides it, and it then stays pending.
bool take_quit(Message& message, const MessageFilter& filter, Peek peek)
{
    auto& s = state();
    if (!s.quit_posted || filter.window)
        return false;
    Message quit;
    quit.id = MessageId::Quit;
    quit.word_parameter = static_cast<WordParam>(s.quit_code);
    quit.time = message_time_now();
    if (!matches(quit, filter))
        return false;
    message = quit;
    if (peek == Peek::Remove)
        s.quit_posted = false;
    return true;
}

// Nothing is removed here, whatever the peek mode: the message is made afresh as long as the
// window's update region is not empty, so painting has to empty it.
bool take_paint(Message& message, const MessageFilter& filter)
{
    for (const auto& [value, record] : state().windows) {
        if (record->destroyed || !record->uses_surface || record->update_region.isEmpty())
            continue;
        if (!is_window_visible(record->handle))
            continue;
        Message paint;
        paint.window = record->handle;
        paint.id = MessageId::Paint;
        paint.time = message_time_now();
        if (!matches(paint, filter))
            continue;
        message = paint;
        return true;
    }
    return false;
}

bool take_timer(Message& message, const MessageFilter& filter, Peek peek)
{
    auto& s = state();
    auto now = Clock::now();
    for (auto& timer : s.timers) {
        if (timer.due > now)
            continue;
        Message tick;
        tick.window = timer.window;
        tick.id = MessageId::Timer;
        tick.word_parameter = timer.id;
        tick.time = message_time_now();
        if (!matches(tick, filter))
            continue;
        message = tick;
        // Counted from now and not from the missed time, so ticks do not pile up: a 100 ms timer
        // read 350 ms late gives one tick, and the next is due 100 ms after it.
        if (peek == Peek::Remove)
            timer.due = now + timer.interval;
        return true;
    }
    return false;
}

// The order is the priority: a quit comes after the matching posted messages, and timers come only
// when nothing needs painting.
bool take_any(Message& message, const MessageFilter& filter, Peek peek)
{
    return take_queued(message, filter, peek) || take_quit(message, filter, peek) || take_paint(message, filter)
        || take_timer(message, filter, peek);
}

// Until the display has something, a timer of the filter is due or the deadline has passed.
void wait_for_input(const MessageFilter& filter, Clock::time_point deadline)
{
    auto& s = state();
    auto now = Clock::now();
    // -1 stands for no limit.
    std::chrono::milliseconds wait{-1};
    if (deadline != Clock::time_point::max())
        wait = std::max(std::chrono::milliseconds{0}, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    // A timer the filter excludes could not end the caller's wait, so it does not shorten it.
    for (const auto& timer : s.timers) {
        Message tick;
        tick.window = timer.window;
        tick.id = MessageId::Timer;
        if (!matches(tick, filter))
            continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now);
        if (left.count() < 0)
            left = std::chrono::milliseconds{0};
        if (wait.count() < 0 || left < wait)
            wait = left;
    }
    // With an idle hook the wait is at most 10 ms, so that the hook is called regularly.
    if (s.idle_hook && (wait.count() < 0 || wait.count() > 10))
        wait = std::chrono::milliseconds{10};
    // A remainder below one millisecond counts as 0 and is raised to 1. Without a limit the wake
    // timer stays off, and only an event ends the wait.
    if (wait.count() >= 0)
        s.wake->start(static_cast<int>(std::max<long long>(wait.count(), 1)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    s.wake->stop();
}

}

// Calls the procedure directly, past the queue, and returns its result. A broadcast returns 0, as
// does a window that is gone or has no procedure.
MessageResult send_message(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    if (window == broadcast_window) {
        for (WindowHandle each : top_level_windows())
            send_message(each, id, word, long_parameter);
        return 0;
    }
    WindowRecord* record = find_window_record(window);
    if (!record || !record->procedure)
        return 0;
    // Copied first, because the procedure may destroy its own window; the record is not used after
    // the call.
    WindowProcedure procedure = record->procedure;
    auto& s = state();
    ++s.dispatch_depth;
    MessageResult result = procedure(window, id, word, long_parameter);
    --s.dispatch_depth;
    return result;
}

// A null window is accepted, but dispatch_message drops such a message, so the loop has to handle
// it itself. A dead window is refused.
bool post_message(WindowHandle window, MessageId id, WordParam word, LongParam long_parameter)
{
    if (window == broadcast_window) {
        for (WindowHandle each : top_level_windows())
            post_message(each, id, word, long_parameter);
        return true;
    }
    if (window && !is_window(window))
        return false;
    Message message;
    message.window = window;
    message.id = id;
    message.word_parameter = word;
    message.long_parameter = long_parameter;
    message.time = message_time_now();
    state().queue.push_back(message);
    // The empty event ends a wait in Qt's event loop that would otherwise not notice the new
    // entry.
    if (state().wake && QCoreApplication::instance())
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
    return true;
}

void post_quit_message(int exit_code)
{
    state().quit_posted = true;
    state().quit_code = exit_code;
}

// Each round tries the cheapest source first: what is pending, then Qt's events without waiting,
// then the idle hook. The deadline is checked only after that, so one already past still allows a
// full round. On a timeout the caller's message is left unchanged.
GetResult get_message_until(Message& message, MessageFilter filter, Clock::time_point deadline)
{
    auto& s = state();
    Message found;
    for (;;) {
        bury_dead_widgets();
        if (take_any(found, filter, Peek::Remove))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (take_any(found, filter, Peek::Remove))
            break;
        if (s.idle_hook) {
            // Runs a copy, because a hook may replace or clear itself while it runs, as the one of
            // quit_at_first_idle does.
            IdleHook hook = s.idle_hook;
            hook();
            if (take_any(found, filter, Peek::Remove))
                break;
        }
        if (Clock::now() >= deadline)
            return GetResult::TimedOut;
        wait_for_input(filter, deadline);
    }
    message = found;
    return message.id == MessageId::Quit ? GetResult::Quit : GetResult::Message;
}

// False means Quit, which ends a loop written as `while (get_message(...))`; with this deadline a
// timeout does not come up.
bool get_message(Message& message, MessageFilter filter)
{
    return get_message_until(message, filter, Clock::time_point::max()) == GetResult::Message;
}

// Processes Qt's events once at most and does not wait. Without a match the message is left
// unchanged.
bool peek_message(Message& message, MessageFilter filter, Peek peek)
{
    bury_dead_widgets();
    if (take_any(message, filter, peek))
        return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return take_any(message, filter, peek);
}

// Due timers and events still held by Qt do not count.
bool queue_is_empty()
{
    Message unused;
    MessageFilter all;
    return !take_queued(unused, all, Peek::Keep) && !take_paint(unused, all) && !state().quit_posted;
}

// Only key presses with a Qt key event behind them give a character. True means that a character
// message was queued.
bool translate_message(const Message& message)
{
    bool system = message.id == MessageId::SystemKeyDown;
    if (message.id != MessageId::KeyDown && !system)
        return false;
    QEvent* event = input_event_of(message);
    auto* key = dynamic_cast<QKeyEvent*>(event);
    if (!key)
        return false;
    QString text = key->text();
    if (text.isEmpty()) {
        switch (message.word_parameter) {
        case key::enter: text = QStringLiteral("\r"); break;
        case key::tab: text = QStringLiteral("\t"); break;
        case key::escape: text = QStringLiteral("\x1b"); break;
        case key::back: text = QStringLiteral("\b"); break;
        default: return false;
        }
    }
    // A character the Windows character set lacks is refused with a beep, rather than turned into "?".
    // The first character whole, a pair of surrogates included.
    QList<uint> code_points = text.toUcs4();
    if (code_points.isEmpty())
        return false;
    auto first = static_cast<char32_t>(code_points.front());
    std::optional<std::string> ansi = utf8_to_ansi(QString::fromUcs4(&first, 1).toStdString());
    if (!ansi || ansi->empty()) {
        message_beep();
        return false;
    }
    // The copy keeps the window, so the character goes to the same control as its key, even if the
    // focus moved when the key was fetched.
    Message character = message;
    character.id = system ? MessageId::SystemChar : MessageId::Char;
    // Through unsigned char, so that a byte such as 0xE4 stays 0xE4 and is not sign-extended.
    character.word_parameter = static_cast<unsigned char>((*ansi)[0]);
    // The character comes next, before anything queued later.
    state().queue.push_front(character);
    return true;
}

MessageResult dispatch_message(const Message& message)
{
    if (!message.window || !is_window(message.window))
        return 0;
    // A tick may have been fetched before its timer was killed; it is dropped here.
    if (message.id == MessageId::Timer) {
        auto& timers = state().timers;
        bool alive = std::any_of(timers.begin(), timers.end(), [&](const TimerEntry& timer) {
            return timer.window == message.window && timer.id == message.word_parameter;
        });
        if (!alive)
            return 0;
    }
    auto& s = state();
    // A procedure may run a message loop of its own, which dispatches in turn; restoring the outer
    // message keeps current_input_event right after that.
    const Message* previous = s.dispatching;
    s.dispatching = &message;
    MessageResult result = send_message(message.window, message.id, message.word_parameter, message.long_parameter);
    s.dispatching = previous;
    return result;
}

bool in_send_message()
{
    return false;
}

// The event belongs to its entry in input_events; the caller gets a plain pointer and does not own
// it.
QEvent* input_event_of(const Message& message)
{
    if (!message.input)
        return nullptr;
    auto& events = state().input_events;
    auto found = events.find(message.input);
    return found == events.end() ? nullptr : found->second.event.get();
}

QEvent* current_input_event(WindowHandle window, MessageId id)
{
    const Message* message = state().dispatching;
    if (!message || message->window != window || message->id != id)
        return nullptr;
    return input_event_of(*message);
}

// Gives the Qt event behind the message being dispatched to its widget. True says that it was
// delivered, not that the widget accepted it.
bool hand_back_input(WindowHandle window, MessageId id)
{
    auto& s = state();
    const Message* message = s.dispatching;
    if (!message || message->window != window || message->id != id || !message->input)
        return false;
    auto found = s.input_events.find(message->input);
    if (found == s.input_events.end() || !found->second.target)
        return false;
    // A copy, so that the event outlives its entry if the delivery removes that. The accepted flag
    // is set again because an earlier delivery may have cleared it.
    InputEvent input = found->second;
    QEvent* previous = s.handing_back;
    s.handing_back = input.event.get();
    input.event->setAccepted(true);
    ++s.dispatch_depth;
    QCoreApplication::sendEvent(input.target.data(), input.event.get());
    --s.dispatch_depth;
    s.handing_back = previous;
    return true;
}

// Messages already fetched are not reached from here; dispatch_message checks their window itself.
void forget_window_messages(WindowHandle window)
{
    auto& s = state();
    std::erase_if(s.queue, [window](const Message& message) { return message.window == window; });
    std::erase_if(s.timers, [window](const TimerEntry& timer) { return timer.window == window; });
}

// Window and id together name a timer, so setting the same pair again restarts it with the new
// interval. Id 0 is refused because 0 is the result for failure, and an interval of 0 becomes 1
// ms.
unsigned set_timer(WindowHandle window, unsigned id, unsigned milliseconds)
{
    if (!is_window(window) || id == 0)
        return 0;
    auto& timers = state().timers;
    auto interval = std::chrono::milliseconds{std::max(1u, milliseconds)};
    for (auto& timer : timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.due = Clock::now() + interval;
            return id;
        }
    }
    timers.push_back(TimerEntry{window, id, interval, Clock::now() + interval});
    return id;
}

bool kill_timer(WindowHandle window, unsigned id)
{
    auto& timers = state().timers;
    auto removed = std::erase_if(timers, [&](const TimerEntry& timer) { return timer.window == window && timer.id == id; });
    return removed > 0;
}

// The state as of the last key message removed from the queue. A key that is down gives a negative
// value: 0xFF80, or 0xFF81 with the toggle set; a toggled key that is up gives 1.
std::int16_t get_key_state(int virtual_key)
{
    if (virtual_key < 0 || virtual_key > 255)
        return 0;
    std::uint8_t entry = state().key_state[virtual_key];
    std::uint16_t result = (entry & 0x80) ? 0xFF80 : 0;
    if (entry & 0x01)
        result |= 0x0001;
    return static_cast<std::int16_t>(result);
}

// Reads a table of its own, which removing messages does not change. The result is negative while
// the key is down and carries no toggle bit.
std::int16_t get_async_key_state(int virtual_key)
{
    if (virtual_key < 0 || virtual_key > 255)
        return 0;
    return state().async_down[virtual_key] ? static_cast<std::int16_t>(0x8000) : 0;
}

// Sent and not posted, so the parent has dealt with it on return. A negative code survives the
// trip: -2 travels as 0xFFFE and notification_code() restores the sign.
void notify_parent(WindowHandle control, int notification_code)
{
    WindowRecord* record = find_window_record(control);
    if (!record || !record->is_child)
        return;
    send_message(record->parent, MessageId::Command, static_cast<WordParam>(record->id),
                 command_long_parameter(control, notification_code));
}

void set_modal_loop_hook(ModalHook hook)
{
    state().modal_hook = std::move(hook);
}

void run_modal_loop_hook(WindowHandle dialog)
{
    if (state().modal_hook) {
        ModalHook hook = state().modal_hook;
        hook(dialog);
    }
}

void set_idle_hook(IdleHook hook)
{
    state().idle_hook = std::move(hook);
}

// The hook clears itself before posting, so it quits only once. It runs when a round finds no
// message, and the same round then fetches the quit.
void quit_at_first_idle()
{
    set_idle_hook([] {
        set_idle_hook({});
        post_quit_message(0);
    });
}

}
