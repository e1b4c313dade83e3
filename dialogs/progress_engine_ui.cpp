/*
 * Holds the engines' reports back and puts them into the progress dialog in batches. The report
 * methods keep the latest value per control in m_fields and m_gauges, and pump_messages writes
 * them out once the display interval has passed, then handles waiting window messages. Calls that
 * open a message box, switch the cipher buttons or toggle the dialog write the held values first,
 * so what is on screen keeps the order of the reports.
 */
#include "dialogs/progress_engine_ui.h"

#include "dialogs/gauge.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_dialog_controls.h"
#include "platform/ui/dialogs.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>

namespace dialogs {

using namespace platform::ui;
namespace id = progress_dialog_id;

namespace {

// The status line's text of each phase in the string table (0: none).
int status_string(engine::Phase phase)
{
    // Without a default label a compiler can warn when a phase is added and not handled here.
    switch (phase) {
    case engine::Phase::Encrypting:
        return state::message::status_encrypting;
    case engine::Phase::Storing:
        return state::message::status_storing;
    case engine::Phase::Copying:
        return state::message::status_copying;
    case engine::Phase::Decrypting:
        return state::message::status_decrypting;
    case engine::Phase::Merging:
        return state::message::status_merging;
    case engine::Phase::Wiping:
        return state::message::status_wiping;
    case engine::Phase::Deleting:
        return state::message::status_deleting;
    case engine::Phase::RemovingDirectories:
        return state::message::status_removing_directories;
    }
    return 0;
}

// A gauge shows 0 to 100, even when more was done than announced.
int gauge_position(std::uint64_t percent)
{
    // The limit is applied to the 64-bit value, before the cast could turn a huge percentage into
    // a negative int: 250 gives 100.
    return static_cast<int>(std::min<std::uint64_t>(percent, 100));
}

}

// An interval of 0 makes each pump_messages call due, as a steady clock never runs backwards.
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
    // The engine waits here for the answer and reports nothing meanwhile, so values still held
    // back would stay unseen beside the question.
    show_pending_progress();
    return m_dialogs.ask_warning(text);
}

state::QuestionAnswer ProgressEngineUi::ask_question(const std::string& text)
{
    show_pending_progress();
    return m_dialogs.ask_question(text);
}

void ProgressEngineUi::show_current_file(const std::string& shown_name)
{
    hold_back_text(id::current_file, shown_name);
}

void ProgressEngineUi::show_remaining_files(std::uint64_t count)
{
    hold_back_text(id::remaining_files, std::to_string(count));
}

void ProgressEngineUi::show_phase(engine::Phase phase)
{
    // When no text can be loaded the status line is emptied, instead of keeping the text of the
    // previous phase.
    hold_back_text(id::status, state::load_string(status_string(phase)).value_or(std::string()));
}

void ProgressEngineUi::show_cipher(engine::Cipher cipher)
{
    // The buttons are set at once and not held back, so older reports have to be written before
    // them.
    show_pending_progress();
    bool des = cipher == engine::Cipher::Des;
    check_dlg_button(progress_dialog(), id::cipher_des, des ? 1 : 0);
    check_dlg_button(progress_dialog(), id::cipher_srotor, des ? 0 : 1);
}

void ProgressEngineUi::show_progress(const engine::ProgressReport& report)
{
    hold_back_text(id::bytes_remaining, std::to_string(report.bytes_remaining));
    hold_back_text(id::file_bytes_done, std::to_string(report.file_bytes_done));
    hold_back_text(id::bytes_done, std::to_string(report.bytes_done));
    hold_back_text(id::overall_percent, std::to_string(report.overall_percent));
    hold_back_text(id::file_percent, std::to_string(report.file_percent));
    // Only the gauges are limited: a report of 120 percent reads 120 in the text field and puts
    // the gauge at 100.
    hold_back_position(id::file_gauge, gauge_position(report.file_percent));
    hold_back_position(id::overall_gauge, gauge_position(report.overall_percent));
    // Counts reports, not displays: a report whose values are overwritten before they are shown
    // still moves the runners one step.
    ++m_waiting_steps;
}

void ProgressEngineUi::set_question_open(bool open)
{
    show_pending_progress();
    // A disabled dialog takes no input, so Cancel cannot be pressed behind an open question.
    enable_window(progress_dialog(), !open);
    if (!open)
        update_window(progress_dialog());
}

void ProgressEngineUi::show_wait_cursor()
{
    // set_cursor hands back the cursor it replaces; keeping these on a stack lets nested calls
    // restore them in reverse order.
    m_saved_cursors.push_back(set_cursor(StandardCursor::Wait));
}

void ProgressEngineUi::restore_cursor()
{
    // A restore without a matching show_wait_cursor changes nothing.
    if (m_saved_cursors.empty())
        return;
    set_cursor(m_saved_cursors.back());
    m_saved_cursors.pop_back();
}

void ProgressEngineUi::pump_messages()
{
    // Between two displays window messages are left waiting too, so a click is handled by the
    // first call after the interval has passed.
    if (!display_due())
        return;
    show_pending_progress();
    dispatch_waiting_messages();
}

void ProgressEngineUi::show_pending_progress()
{
    // Taken on direct calls as well, so after a question the next pump_messages waits for a full
    // interval again.
    m_last_shown = std::chrono::steady_clock::now();
    WindowHandle dialog = progress_dialog();
    if (!dialog) {
        // With no dialog handle the values and steps are dropped; otherwise they would turn up in
        // a dialog created later.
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
        // Only the mark is cleared; the entry stays and is reused by the next report for the same
        // control.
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
    // Cleared before the messages go out, so a call made while they are handled does not send the
    // same steps again.
    m_waiting_steps = 0;
    if (steps > 0) {
        // Steps are reduced modulo 6, but a multiple of 6 sends six messages rather than none: 14
        // steps send 2, 12 steps send 6.
        int phase_steps = steps % 6 == 0 ? 6 : steps % 6;
        for (int i = 0; i < phase_steps; ++i)
            send_message(dialog, MessageId::Command, progress_command::animation_step, 0);
    }
}

// Keeps one entry per control: a newer text replaces a waiting one, so the vector grows only on
// the first report for a control.
void ProgressEngineUi::hold_back_text(int field_id, std::string text)
{
    for (WaitingText& waiting : m_fields) {
        if (waiting.id == field_id) {
            waiting.text = std::move(text);
            waiting.waiting = true;
            return;
        }
    }
    m_fields.push_back(WaitingText{field_id, std::move(text), true});
}

void ProgressEngineUi::hold_back_position(int gauge_id, int position)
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

bool ProgressEngineUi::display_due() const
{
    return std::chrono::steady_clock::now() - m_last_shown >= m_display_interval;
}

void ProgressEngineUi::dispatch_waiting_messages()
{
    // The queue is left untouched in this state, and its messages stay there for a later call.
    if (in_send_message())
        return;
    Message message;
    // Tested before each message, so once a handler sets the flag the remaining messages stay in
    // the queue.
    while (!state::operation_state().abort_flag) {
        if (!peek_message(message, {}, Peek::Remove))
            return;
        if (message.id == MessageId::Quit) {
            // The program's loop ends on it once the operation is over.
            post_quit_message(static_cast<int>(message.word_parameter));
            // Returning at once matters: another round of the loop could fetch the Quit just
            // posted and repeat this without end.
            return;
        }
        translate_message(message);
        dispatch_message(message);
    }
}

}
