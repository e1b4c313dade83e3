/*
 * Carries a member from the old archive to the new one without deciphering it, and looks up a
 * file's size through a directory search. The copy relies on current_header describing the member
 * and on archive_in standing at the start of its data.
 */
#include "engine/archive/internal/member_copy.h"

#include "engine/context/engine_context.h"
#include "engine/archive/member_header.h"
#include "engine/context/read_fully.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>

namespace engine {

namespace {

// Returns false so that a failing step can show its message and leave in one statement.
bool fail_with(state::message::Number message)
{
    state::show_message(message);
    state::operation_state().abort_flag = true;
    return false;
}

}

bool copy_member_unchanged()
{
    OperationContext& context = operation_context();
    if (!write_member_header(*context.archive_out))
        return false;
    auto& buffer = context.io_buffer;
    std::uint64_t left = current_header().stored_size;
    // A member with no data gets its header alone. With a 4-byte buffer, 10 bytes would go in
    // pieces of 4, 4 and 2.
    while (left > 0) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        std::span<std::uint8_t> bytes(buffer.data(), piece);
        // stored_size promises these bytes, so an archive ending early is a read failure, not a
        // shorter member.
        if (read_fully(*context.archive_in, bytes) != static_cast<std::int64_t>(piece))
            return fail_with(state::message::read_failed);
        if (context.archive_out->write(bytes) != static_cast<std::int64_t>(piece))
            return fail_with(state::message::write_failed);
        left -= piece;
        // A large member must not hold a cancel back until it is copied whole.
        if (left > 0 && cancel_between_blocks())
            return false;
    }
    return true;
}

std::optional<std::uint64_t> file_size_by_search(const std::string& path)
{
    // Names all these attributes so that the search does not pass over hidden, system or read-only
    // entries.
    constexpr std::uint8_t every_entry = platform::attribute::read_only | platform::attribute::hidden
        | platform::attribute::system | platform::attribute::directory | platform::attribute::archive;
    platform::FileFind find;
    platform::FindEntry entry;
    if (find.first(path, every_entry, entry) != platform::DosError::None)
        return std::nullopt;
    return entry.size;
}

}
