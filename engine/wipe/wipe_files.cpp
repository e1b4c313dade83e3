/*
 * Runs a whole wipe: resets the shared totals and the all-answer flag, then sends each listed file
 * to deletion or wiping, and finally removes empty directories if set. The abort flag in the
 * operation state ends the run between files.
 */
#include "engine/wipe/wipe.h"

#include "engine/context/engine_context.h"
#include "engine/context/engine_ui.h"
#include "engine/wipe/internal/plain_deletion.h"

#include "state/operation_state.h"
#include "state/settings.h"

#include <algorithm>

namespace engine {

bool& readonly_answer_all()
{
    static bool answer_all = false;
    return answer_all;
}

int wipe_files(const std::vector<std::string>& names, const std::vector<std::uint64_t>& sizes)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    bool delete_only = state::settings().DO != 0;
    // With lists of unequal length, the surplus entries of the longer one are ignored.
    std::size_t count = std::min(names.size(), sizes.size());

    context.remaining_files = count;
    context.remaining_bytes = state.selection_total;
    context.done_bytes = 0;
    // An All given in an earlier wipe must not carry over to this one.
    readonly_answer_all() = false;
    engine_ui().show_phase(delete_only ? Phase::Deleting : Phase::Wiping);

    for (std::size_t i = 0; i < count && !state.abort_flag; ++i) {
        context.file_size = sizes[i];
        // Lowered before the file is handled, so three files show 2, 1, 0.
        context.remaining_files -= 1;
        engine_ui().show_remaining_files(context.remaining_files);
        // The place of a file that had gone when the list was made: nothing to wipe, nothing to report.
        if (names[i].empty())
            continue;
        engine_ui().show_current_file(shown_file_name(names[i]));
        if (delete_only)
            delete_without_wiping(names[i], sizes[i]);
        else
            wipe_file(names[i], sizes[i]);
        if (state.abort_flag)
            return 1;
    }
    // Catches a flag that was already set before the first file, when the loop body never ran.
    if (state.abort_flag)
        return 1;

    if (state::settings().RD != 0 && state.selection_mode) {
        engine_ui().show_phase(Phase::RemovingDirectories);
        remove_empty_directories();
    }
    return 0;
}

}
