/*
 * Moves bytes from the remaining to the done total and passes both on.
 */
#include "engine/wipe/internal/wipe_progress.h"

#include "engine/context/engine_context.h"
#include "state/operation_state.h"

#include <algorithm>

namespace engine {

int report_wiped_bytes(std::uint64_t bytes, std::uint64_t file_size, std::uint64_t file_bytes_done)
{
    OperationContext& context = operation_context();
    context.done_bytes += bytes;
    // Clamped because the subtraction is unsigned: with 100 remaining and 150 reported, it becomes
    // 0 instead of wrapping.
    context.remaining_bytes -= std::min(bytes, context.remaining_bytes);
    return report_progress(state::operation_state().selection_total, context.remaining_bytes,
                           context.done_bytes, file_size, file_bytes_done);
}

}
