#include "engine/wipe/internal/link_deletion.h"

#include "platform/files/file_operations.h"
#include "state/messages.h"
#include "engine/wipe/internal/wipe_progress.h"

namespace engine {

namespace {
constexpr int message_delete_failed = 5;
}

int delete_link_as_itself(const std::string& dos_path, std::uint64_t listed_size)
{
    if (platform::remove_file(dos_path) != platform::DosError::None)
        state::show_message(message_delete_failed);
    return report_wiped_bytes(listed_size, listed_size, listed_size);
}

}
