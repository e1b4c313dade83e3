/*
 * Encrypts one file into a new member at the archive's current position. The stored size and CRC
 * are known only after the cipher has run, so a placeholder header is written first, the data goes
 * behind it, and the header is then rewritten in place. A result of 1 means the member is stored.
 * On 0 the abort flag tells the cases apart: clear when just this file was passed over, set when
 * the whole add must stop.
 */
#include "engine/archive/internal/member_encryption.h"

#include "engine/crypto/crc16.h"
#include "engine/context/engine_context.h"
#include "engine/context/engine_ui.h"
#include "engine/archive/internal/member_cipher.h"
#include "engine/archive/member_header.h"
#include "engine/archive/internal/member_name_check.h"
#include "platform/files/test_hooks.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <limits>

namespace engine {

namespace {

// The header takes the stored size as 32 bits, so a larger result cannot be recorded.
constexpr std::uint64_t largest_stored_size = std::numeric_limits<std::uint32_t>::max();

void fail_with(state::message::Number message)
{
    state::show_message(message);
    state::operation_state().abort_flag = true;
}

// The size of the cipher's output for a file of `length` bytes.
std::uint64_t stored_size_for(std::uint64_t length, bool use_des)
{
    // Rounded up to whole 8-byte blocks plus one byte: 0 bytes give 1, 8 give 9, 9 give 17.
    if (use_des)
        return (length + 7) / 8 * 8 + 1;
    // Four bytes in front of whole 128-byte blocks: 0 bytes give 4, 1 and 128 both give 132, 129
    // give 260.
    return 4 + (length + 127) / 128 * 128;
}

// Clamps times outside the 32-bit range to its nearest end, where a plain cast would wrap:
// 2147483648 becomes 2147483647.
std::int32_t time_stamp_from(std::int64_t unix_seconds)
{
    using limits = std::numeric_limits<std::int32_t>;
    if (unix_seconds < limits::min())
        return limits::min();
    if (unix_seconds > limits::max())
        return limits::max();
    return static_cast<std::int32_t>(unix_seconds);
}

// The source was only read: a close that fails loses nothing.
void close_source(platform::File& source)
{
    static_cast<void>(source.close());
}

// Passes over a member whose data is already behind its reserved header:
// the archive is cut back to where the header began.
bool withdraw_member(platform::File& archive, std::int64_t header_position)
{
    // The seek leaves the position at the cut, so the next member starts where this one did.
    return archive.seek(header_position, platform::SeekOrigin::Begin) == header_position
        && archive.truncate(header_position);
}

}

int encrypt_member(const platform::HeldDirectory& start_directory)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    MemberHeader& header = current_header();
    EngineUi& ui = engine_ui();

    ui.show_current_file(shown_file_name(header.member_name));
    // Checked before anything is opened or written, so a refused name leaves the archive as it
    // was.
    if (header.member_name.empty() || header.member_name.size() > max_member_name
        || has_control_characters(header.member_name)) {
        state::show_message(state::message::invalid_member_name);
        return 0;
    }
    auto source = start_directory.open_file(header.member_name);
    if (!source) {
        state::show_message(state::message::open_failed);
        return 0;
    }
    auto modified = source->modification_time();
    if (!modified) {
        close_source(*source);
        state::show_message(state::message::date_time_query_failed);
        return 0;
    }
    std::int64_t length = source->size();
    // Tests the padded size, not the length: with DES 4294967288 bytes still fit, one more does
    // not. A negative length skips the test, and the check after the cipher then decides.
    if (length >= 0 && stored_size_for(static_cast<std::uint64_t>(length), state.use_des) > largest_stored_size) {
        close_source(*source);
        state::show_message(state::message::file_too_large);
        return 0;
    }

    platform::File& archive = *context.archive_out;
    // Kept for two later uses: rewriting the header in place and withdrawing the member.
    const std::int64_t header_position = archive.seek(0, platform::SeekOrigin::Current);
    const std::string_view method = state.use_des ? method_des : method_srotor;
    header.data_crc = 0;
    // Reserves the header's room with zero size and time. The final header has the same name and
    // method and must take up the same length, or it would run into the data.
    compose_member_header(header, method, 0, 0);
    if (header_position < 0 || !write_member_header(archive)) {
        close_source(*source);
        // The header write may have shown its own failure already; the flag prevents a second
        // message.
        if (!state.abort_flag)
            fail_with(state::message::write_failed);
        return 0;
    }
    const std::int64_t data_position = archive.seek(0, platform::SeekOrigin::Current);
    if (data_position < 0) {
        close_source(*source);
        fail_with(state::message::write_failed);
        return 0;
    }

    // The cipher writes straight behind the reserved header; a failure or a
    // cancel discards the whole temporary archive, so no partial member survives.
    ui.show_phase(Phase::Encrypting);
    std::uint16_t running_crc = 0;
    // Set after the placeholder header is written, so the CRC covers the encrypted bytes as stored
    // and no header bytes.
    archive.observe_writes([&running_crc](std::span<const std::uint8_t> bytes) {
        running_crc = crc_update(running_crc, bytes);
    });
    int stopped = run_member_cipher(state.use_des, true, *source, archive);
    // The observer refers to the local running_crc, so it must be gone before this function
    // returns and before the header is rewritten.
    archive.observe_writes({});
    close_source(*source);
    if (stopped != 0 || state.abort_flag) {
        // Also set when the cipher stopped without it, since a 0 with the flag clear would pass
        // for a skipped file and leave partial data in the archive.
        state.abort_flag = true;
        return 0;
    }
    platform::faults::pause_point("add-member-encrypted");
    const std::int64_t data_end = archive.seek(0, platform::SeekOrigin::Current);
    if (data_end < 0) {
        fail_with(state::message::write_failed);
        return 0;
    }
    // Measured from the archive positions rather than computed from the length, which may no
    // longer match what was read.
    const std::uint64_t stored = static_cast<std::uint64_t>(data_end - data_position);
    // The file may have grown while it was read.
    if (stored > largest_stored_size) {
        if (!withdraw_member(archive, header_position)) {
            fail_with(state::message::write_failed);
            return 0;
        }
        state::show_message(state::message::file_too_large);
        return 0;
    }

    ui.show_phase(Phase::Storing);
    header.data_crc = running_crc;
    compose_member_header(header, method, static_cast<std::uint32_t>(stored), time_stamp_from(*modified));
    // The last seek returns to the end of the data; without it the next member would overwrite
    // this one.
    if (archive.seek(header_position, platform::SeekOrigin::Begin) != header_position || !write_member_header(archive)
        || archive.seek(data_end, platform::SeekOrigin::Begin) != data_end) {
        if (!state.abort_flag)
            fail_with(state::message::write_failed);
        return 0;
    }
    return 1;
}

}
