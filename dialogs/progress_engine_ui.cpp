#include "dialogs/progress_engine_ui.h"

#include "dialogs/gauge.h"
#include "dialogs/progress_dialog.h"
#include "platform/ui/dialogs.h"
#include "state/operation_state.h"

namespace dialogs {

using namespace platform::ui;

ProgressEngineUi::ProgressEngineUi(std::chrono::milliseconds display_interval)
    : m_display_interval(display_interval)
{
}

void ProgressEngineUi::show_information(const std::string& text)
{
    show_pending_progress();
    m_dialogs.show_information(text);
}

bool ProgressEngineUi::ask_warning(const std::string& text)
{
    show_pending_progress();
    return m_dialogs.ask_warning(text);
}

state::QuestionAnswer ProgressEngineUi::ask_question(const std::string& text)
{
    show_pending_progress();
    return m_dialogs.ask_question(text);
}

void ProgressEngineUi::set_field_text(int field_id, const std::string& text)
{
    WaitingText& waiting = field(field_id);
    waiting.text = text;
    waiting.waiting = true;
}

void ProgressEngineUi::set_gauge_position(int gauge_id, int position)
{
    for (WaitingPosition& waiting : m_gauges) {
        if (waiting.id == gauge_id) {
            waiting.position = position;
            waiting.waiting = true;
            return;
        }
    }
    m_gauges.push_back(WaitingPosition{gauge_id, position, true});
}

void ProgressEngineUi::send_progress_command(int command)
{
    if (command == progress_command::animation_step) {
        ++m_waiting_steps;
        return;
    }
    show_pending_progress();
    send_message(progress_dialog(), MessageId::Command, static_cast<WordParam>(command), 0);
}

void ProgressEngineUi::check_cipher_button(int button_id, bool checked)
{
    show_pending_progress();
    check_dlg_button(progress_dialog(), button_id, checked ? 1 : 0);
}

void ProgressEngineUi::set_progress_enabled(bool enabled)
{
    show_pending_progress();
    enable_window(progress_dialog(), enabled);
    if (enabled)
        update_window(progress_dialog());
}

void ProgressEngineUi::show_wait_cursor()
{
    m_saved_cursors.push_back(set_cursor(StandardCursor::Wait));
}

void ProgressEngineUi::restore_cursor()
{
    if (m_saved_cursors.empty())
        return;
    set_cursor(m_saved_cursors.back());
    m_saved_cursors.pop_back();
}

void ProgressEngineUi::pump_messages()
{
    if (!display_due())
        return;
    show_pending_progress();
    dispatch_waiting_messages();
}

void ProgressEngineUi::show_pending_progress()
{
    m_last_shown = std::chrono::steady_clock::now();
    WindowHandle dialog = progress_dialog();
    if (!dialog) {
        m_waiting_steps = 0;
        for (WaitingText& waiting : m_fields)
            waiting.waiting = false;
        for (WaitingPosition& waiting : m_gauges)
            waiting.waiting = false;
        return;
    }
    // A control that already shows the value is left alone: a repaint would change nothing.
    for (WaitingText& waiting : m_fields) {
        if (!waiting.waiting)
            continue;
        waiting.waiting = false;
        if (get_dlg_item_text(dialog, waiting.id) != waiting.text)
            set_dlg_item_text(dialog, waiting.id, waiting.text);
    }
    for (WaitingPosition& waiting : m_gauges) {
        if (!waiting.waiting)
            continue;
        waiting.waiting = false;
        auto position = static_cast<WordParam>(waiting.position);
        if (static_cast<WordParam>(send_dlg_item_message(dialog, waiting.id, gauge_message::get_position)) != position)
            send_dlg_item_message(dialog, waiting.id, gauge_message::set_position, position);
    }
    // Only the phase the runners end in can be seen, but every step counts towards it.
    int steps = m_waiting_steps;
    m_waiting_steps = 0;
    if (steps > 0) {
        int phase_steps = steps % 6 == 0 ? 6 : steps % 6;
        for (int i = 0; i < phase_steps; ++i)
            send_message(dialog, MessageId::Command, progress_command::animation_step, 0);
    }
}

ProgressEngineUi::WaitingText& ProgressEngineUi::field(int field_id)
{
    for (WaitingText& waiting : m_fields) {
        if (waiting.id == field_id)
            return waiting;
    }
    m_fields.push_back(WaitingText{field_id, {}, false});
    return m_fields.back();
}

bool ProgressEngineUi::display_due() const
{
    return std::chrono::steady_clock::now() - m_last_shown >= m_display_interval;
}

void ProgressEngineUi::dispatch_waiting_messages()
{
    if (in_send_message())
        return;
    Message message;
    while (!state::operation_state().abort_flag) {
        if (!peek_message(message, {}, Peek::Remove))
            return;
        if (message.id == MessageId::Quit) {
            // The program's loop ends on it once the operation is over.
            post_quit_message(static_cast<int>(message.word_parameter));
            return;
        }
        translate_message(message);
        dispatch_message(message);
    }
}

}
