/*
 * Removes the link by its own path and counts the listed size even when that fails, so the totals
 * still move past it.
 */
#include "engine/wipe/internal/link_deletion.h"

#include "platform/files/file_operations.h"
#include "state/messages.h"
#include "engine/wipe/internal/wipe_progress.h"

namespace engine {

int delete_link_as_itself(const std::string& dos_path, std::uint64_t listed_size)
{
    if (platform::remove_file(dos_path) != platform::DosError::None)
        state::show_message(state::message::delete_failed);
    return report_wiped_bytes(listed_size, listed_size, listed_size);
}

}
