/*
 * Runs one wipe, encryption or extraction from inside a modal dialog, with two animated pictures
 * and a closing message. Initialisation only arms a timer; its first tick sends the operation code
 * as a command, and run_operation() calls the engine within that command. Animation steps and
 * Cancel are commands too and can come in while the engine call is still on the stack, so the
 * handlers rely on the phase in the shared runner state, which goes from Starting through Running
 * to Ended. A confirmed Cancel only raises abort_flag, which is read after the engine returns to
 * choose the closing message.
 */
#include "dialogs/progress_dialog.h"

#include "dialogs/gauge.h"
#include "dialogs/progress_dialog_controls.h"
#include "engine/archive/archive_operation.h"
#include "engine/context/engine_ui.h"
#include "engine/wipe/wipe.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/memory_context.h"
#include "platform/ui/window_system.h"
#include "shell/message_dialogs.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/selection_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace dialogs {

using namespace platform::ui;
namespace id = progress_dialog_id;

namespace {

constexpr int first_picture = 100;
constexpr int picture_count = 9;
// Pictures 0 to 5 are the running phases and 6 to 8 the closing ones, so frame counters that wrap
// at 6 stay clear of the latter.
constexpr int runner_phases = 6;
constexpr int finish_picture = 6;
constexpr int podium_picture = 7;
constexpr int fallen_picture = 8;
constexpr int picture_pixels = 32;

// Starting accepts an operation command, Running refuses a second one and keeps the dialog open,
// and Ended lets OK close it.
enum class Phase { Starting, Running, Ended };

// One progress dialog at a time.
struct RunnerState {
    // An empty slot is skipped by draw_picture(), so a missing picture does not stop the
    // operation.
    std::array<std::optional<Bitmap>, picture_count> pictures;
    int left_frame = 0;
    // Half a cycle ahead of the left frame, so the two pictures show different phases.
    int right_frame = 3;
    WindowHandle left_control;
    WindowHandle right_control;
    WindowHandle ok_button;
    WindowHandle cancel_button;
    StandardCursor saved_cursor = StandardCursor::Arrow;
    Phase phase = Phase::Starting;
};

RunnerState& runner()
{
    static RunnerState state;
    return state;
}

// Handed out by progress_dialog(); set at initialisation and emptied when that dialog is
// destroyed.
WindowHandle& current_dialog()
{
    static WindowHandle dialog;
    return dialog;
}

void draw_picture(WindowHandle control, int index)
{
    std::optional<Bitmap>& picture = runner().pictures[static_cast<std::size_t>(index)];
    if (!picture || !control)
        return;
    PaintContext context = get_dc(control);
    {
        // The inner block ends the lifetime of both drawing objects before the device context they
        // use is released.
        DeviceContext target(context);
        MemoryContext memory(*picture);
        target.bit_blt(Rect{0, 0, picture_pixels, picture_pixels}, memory.context(), Point{0, 0},
                       RasterOperation::SourceCopy);
    }
    release_dc(control, context);
}

bool initialise(WindowHandle dialog)
{
    RunnerState& state = runner();
    for (int i = 0; i < picture_count; ++i)
        state.pictures[static_cast<std::size_t>(i)] = Bitmap::load(first_picture + i);
    state.left_frame = 0;
    state.right_frame = 3;
    // The state is static and still holds the last run's values; a phase left at Ended would make
    // run_operation() ignore the new operation.
    state.phase = Phase::Starting;
    current_dialog() = dialog;
    state.left_control = get_dlg_item(dialog, id::left_picture);
    state.right_control = get_dlg_item(dialog, id::right_picture);
    state.ok_button = get_dlg_item(dialog, id::ok);
    state.cancel_button = get_dlg_item(dialog, id::cancel);
    enable_window(state.ok_button, false);
    enable_window(state.cancel_button, true);
    auto set_colour = [dialog](int gauge, MessageId message, ColourRef colour) {
        send_dlg_item_message(dialog, gauge, message, 0, static_cast<LongParam>(colour));
    };
    set_colour(id::file_gauge, gauge_message::set_background, colours::light_grey);
    set_colour(id::file_gauge, gauge_message::set_foreground, colours::red);
    // Only the background is set for this gauge, so it keeps the foreground it already has.
    set_colour(id::overall_gauge, gauge_message::set_background, colours::light_grey);
    // The operation starts from a timer tick and not from here, because the engine call would hold
    // up initialisation and with it the opening of the dialog.
    set_timer(dialog, id::start_timer, 1);
    // The platform gives no control the focus.
    return false;
}

bool start_operation(WindowHandle dialog)
{
    // Stopped before the send, which does not return until the operation is over; a repeating
    // timer could otherwise send the command again meanwhile.
    kill_timer(dialog, id::start_timer);
    // The operation code doubles as the command number, so it has to be one of the run commands
    // that on_command() knows; an unknown code starts nothing.
    send_message(dialog, MessageId::Command, static_cast<WordParam>(state::operation_state().operation_code), 0);
    return true;
}

// The first selection_count entries of a table.
template <typename Entry>
std::vector<Entry> first_entries(const std::vector<Entry>& table, std::uint64_t count)
{
    // Capped at the table's size: a count of 5 on a table of 3 copies 3 entries instead of reading
    // past the end.
    auto length = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(count, table.size()));
    return std::vector<Entry>(table.begin(), table.begin() + length);
}

// Its result is not needed: the abort flag tells how the operation ended.
void call_engine(int command)
{
    state::OperationState& state = state::operation_state();
    std::vector<std::string> names = first_entries(state::name_table(), state.selection_count);
    std::vector<std::uint64_t> sizes = first_entries(state::size_table(), state.selection_count);
    switch (command) {
    case progress_command::run_wipe:
        engine::wipe_files(names, sizes);
        break;
    case progress_command::run_encryption:
        engine::archive_operation('A', state.output_name, names, sizes);
        break;
    default:
        // Extraction is the remaining command. Its archive is the input path, whereas encryption
        // passes the output name as the archive to write.
        engine::archive_operation('X', state.input_path, names, sizes);
        break;
    }
}

// The paths are DOS names; the control shows Windows characters.
void prepare_display(WindowHandle dialog, int command)
{
    const state::OperationState& state = state::operation_state();
    switch (command) {
    case progress_command::run_wipe:
        // A wipe shows no archive name and leaves both cipher buttons disabled.
        enable_window(get_dlg_item(dialog, id::cipher_des), false);
        enable_window(get_dlg_item(dialog, id::cipher_srotor), false);
        break;
    case progress_command::run_encryption:
        set_dlg_item_text(dialog, id::archive_file, platform::oem_to_ansi(state.output_name));
        check_dlg_button(dialog, state.use_des ? id::cipher_des : id::cipher_srotor, 1);
        // Paints the new texts now, before the engine call takes over the thread.
        update_window(dialog);
        break;
    default:
        set_dlg_item_text(dialog, id::archive_file, platform::oem_to_ansi(state.input_path));
        update_window(dialog);
        break;
    }
}

bool run_operation(WindowHandle dialog, int command)
{
    RunnerState& runner_state = runner();
    // A repeated start command, during the run or after it, is swallowed here and reported as
    // handled.
    if (runner_state.phase != Phase::Starting)
        return true;
    runner_state.phase = Phase::Running;
    prepare_display(dialog, command);
    runner_state.saved_cursor = set_cursor(StandardCursor::Wait);
    // Cleared before the engine starts, since a cancelled earlier run may have left it set.
    state::operation_state().abort_flag = false;
    call_engine(command);
    engine::engine_ui().show_pending_progress();

    set_cursor(runner_state.saved_cursor);
    // Read after the engine has returned, so a Cancel confirmed at any time during the call is
    // included.
    bool aborted = state::operation_state().abort_flag;
    // Sent, not posted: the closing text and pictures are in place before the phase changes and OK
    // is enabled.
    send_message(dialog, MessageId::Command, aborted ? progress_command::show_cancelled : progress_command::show_success);
    runner_state.phase = Phase::Ended;
    // Destroying Cancel uncovers the OK button beneath it. The handle is then emptied, so the
    // state does not keep one of a destroyed window.
    destroy_window(runner_state.cancel_button);
    runner_state.cancel_button = {};
    enable_window(runner_state.ok_button, true);
    // Cancel had the focus; Enter and Space now reach OK.
    set_focus(runner_state.ok_button);
    update_window(dialog);
    return true;
}

bool show_end(WindowHandle dialog, int string_id, int left_picture, int right_picture)
{
    auto text = state::load_string(string_id);
    if (!text) {
        state::show_message(state::message::string_not_loaded);
        // Without the closing text the run is marked as aborted and the closing pictures are not
        // drawn.
        state::operation_state().abort_flag = true;
        return true;
    }
    // The text goes through the shared message buffer, replacing what was there, and the status
    // line is set from that buffer.
    state::set_message_text(std::move(*text));
    set_dlg_item_text(dialog, id::status, state::message_text());
    draw_picture(runner().left_control, left_picture);
    draw_picture(runner().right_control, right_picture);
    return true;
}

bool advance_animation()
{
    RunnerState& state = runner();
    // Both frames wrap from 5 to 0 and stay 3 apart: 2 and 5 are followed by 3 and 0.
    state.left_frame = (state.left_frame + 1) % runner_phases;
    state.right_frame = (state.right_frame + 1) % runner_phases;
    draw_picture(state.left_control, state.left_frame);
    draw_picture(state.right_control, state.right_frame);
    return false;
}

bool confirm_cancel(WindowHandle dialog)
{
    // After the end there is no Cancel any more; Escape and Close then mean nothing.
    if (runner().phase == Phase::Ended)
        return true;
    auto question = state::load_string(state::message::cancel_question);
    if (!question) {
        state::show_message(state::message::string_not_loaded);
        // If the question cannot be loaded, the user cannot be asked, and the cancel counts as
        // confirmed.
        state::operation_state().abort_flag = true;
        return true;
    }
    state::set_message_text(std::move(*question));
    // A result of 1 confirms. The flag is only a request: the dialog stays open until the engine
    // has returned and OK is pressed.
    if (dialog_box(shell::message_dialog::warning_template, dialog, shell::WARNINGDLGPROC) == 1)
        state::operation_state().abort_flag = true;
    update_window(dialog);
    return true;
}

bool close_dialog(WindowHandle dialog)
{
    RunnerState& state = runner();
    // OK lies under Cancel and is disabled until the operation has ended.
    if (state.phase != Phase::Ended)
        return true;
    // The array is static, so the bitmaps would otherwise stay loaded after the dialog has closed.
    for (auto& picture : state.pictures)
        picture.reset();
    // Reset on this path alone, so the operation code stays readable for the whole run.
    state::operation_state().operation_code = state::operation_none;
    end_dialog(dialog, 0);
    return true;
}

bool on_command(WindowHandle dialog, int command)
{
    switch (command) {
    // These three values are what start_operation() sends as the operation code.
    case progress_command::run_wipe:
    case progress_command::run_encryption:
    case progress_command::run_extraction:
        return run_operation(dialog, command);
    case progress_command::animation_step:
        return advance_animation();
    case progress_command::show_success:
        return show_end(dialog, state::message::finished_successfully, finish_picture, podium_picture);
    case progress_command::show_cancelled:
        return show_end(dialog, state::message::operation_cancelled, fallen_picture, fallen_picture);
    case id::cancel:
        return confirm_cancel(dialog);
    case id::ok:
        return close_dialog(dialog);
    default:
        return false;
    }
}

}

bool RUNNERDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Timer:
        // Ticks of other timers are left unhandled.
        return word == id::start_timer ? start_operation(dialog) : false;
    case MessageId::Command:
        return on_command(dialog, static_cast<int>(word));
    case MessageId::Destroy:
        // Nothing may write into a window that later gets the same handle.
        if (current_dialog() == dialog)
            current_dialog() = {};
        return false;
    default:
        return false;
    }
}

int run_progress_dialog(WindowHandle parent)
{
    // The dialog's result is dropped and 0 is returned for a cancelled run too; abort_flag tells
    // the two apart.
    dialog_box(id::template_number, parent, RUNNERDLGPROC);
    return 0;
}

WindowHandle progress_dialog()
{
    // An empty handle means that no progress dialog is open.
    return current_dialog();
}

}
