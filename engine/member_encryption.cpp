/*
 * Turns the file named in the current header into an encrypted archive member. The cipher writes
 * to a temporary file first, and its output is copied to the archive only after it has finished,
 * so a stopped cipher leaves the archive untouched. The header is written twice, first as a
 * placeholder and then with the real size, CRC and time. A return of 0 covers both a file passed
 * over and a failed operation; the abort flag tells them apart.
 */
#include "engine/member_encryption.h"

#include "engine/crc16.h"
#include "engine/engine_context.h"
#include "engine/engine_temp_file.h"
#include "engine/engine_ui.h"
#include "engine/member_cipher.h"
#include "engine/member_header.h"
#include "engine/progress_fields.h"
#include "engine/read_fully.h"
#include "platform/charset.h"
#include "shell/messages.h"
#include "shell/operation_state.h"
#include "shell/shorten_path.h"

#include <limits>

namespace engine {

namespace {

constexpr int message_cannot_open = 3;
constexpr int message_cannot_create = 4;
constexpr int message_date_time = 7;
constexpr int message_write_failed = 10;
constexpr int message_read_failed = 13;
constexpr int message_too_large = 20;
constexpr int message_invalid_name = 21;
constexpr std::uint64_t largest_stored_size = std::numeric_limits<std::uint32_t>::max();

void fail_with(int message)
{
    shell::show_message(message);
    shell::operation_state().abort_flag = true;
}

// The size of the cipher's output for a file of `length` bytes.
std::uint64_t stored_size_for(std::uint64_t length, bool use_des)
{
    // Whole 8-byte blocks plus one byte: 0 gives 1, 8 gives 9, 9 gives 17.
    if (use_des)
        return (length + 7) / 8 * 8 + 1;
    // Whole 128-byte blocks plus 4 bytes: 0 gives 4, 1 gives 132, 129 gives 260.
    return 4 + (length + 127) / 128 * 128;
}

std::int32_t time_stamp_from(std::int64_t unix_seconds)
{
    using limits = std::numeric_limits<std::int32_t>;
    // Times outside 32 bits are clamped, as a bare cast would wrap: 2147483648 becomes 2147483647,
    // not a negative time.
    if (unix_seconds < limits::min())
        return limits::min();
    if (unix_seconds > limits::max())
        return limits::max();
    return static_cast<std::int32_t>(unix_seconds);
}

// Copies the whole temporary file behind the reserved header; the byte count, or nullopt after a failure.
std::optional<std::uint64_t> store_data(platform::File& data, platform::File& archive, std::uint16_t& running_crc)
{
    auto& buffer = operation_context().io_buffer;
    std::uint64_t count = 0;
    for (;;) {
        std::int64_t got = read_fully(data, buffer);
        if (got < 0) {
            fail_with(message_read_failed);
            return std::nullopt;
        }
        if (got == 0)
            return count;
        std::span<const std::uint8_t> piece(buffer.data(), static_cast<std::size_t>(got));
        if (archive.write(piece) != got) {
            fail_with(message_write_failed);
            return std::nullopt;
        }
        // The CRC covers the encrypted bytes as stored, so it can be checked without the password.
        running_crc = crc_update(running_crc, piece);
        count += static_cast<std::uint64_t>(got);
    }
}

}

int encrypt_member()
{
    shell::OperationState& state = shell::operation_state();
    OperationContext& context = operation_context();
    MemberHeader& header = current_header();
    EngineUi& ui = engine_ui();

    ui.set_field_text(field_current_file,
                      shell::shorten_path(platform::oem_to_ansi(header.member_name), current_file_display_limit));
    if (header.member_name.empty() || header.member_name.size() > max_member_name) {
        shell::show_message(message_invalid_name);
        return 0;
    }
    auto source = platform::File::open(header.member_name, platform::OpenMode::Read);
    if (!source) {
        shell::show_message(message_cannot_open);
        return 0;
    }
    auto modified = source->modification_time();
    if (!modified) {
        source->close();
        shell::show_message(message_date_time);
        return 0;
    }
    std::int64_t length = source->size();
    // The test is on the encrypted size, because that is what the 32-bit header field holds: a DES
    // input of 4294967288 bytes still fits, one byte more does not.
    if (length >= 0 && stored_size_for(static_cast<std::uint64_t>(length), state.use_des) > largest_stored_size) {
        source->close();
        shell::show_message(message_too_large);
        return 0;
    }

    auto temp = EngineTempFile::create();
    if (!temp) {
        source->close();
        fail_with(message_cannot_create);
        return 0;
    }
    ui.set_field_text(field_status, std::string(status_encrypting));
    int stopped = run_member_cipher(state.use_des, true, *source, temp->file());
    source->close();
    // A stop can show in the result or in the flag alone; both end with the flag set.
    if (stopped != 0 || state.abort_flag) {
        state.abort_flag = true;
        return 0;
    }
    // The file may have grown while it was read.
    if (static_cast<std::uint64_t>(temp->file().size()) > largest_stored_size) {
        shell::show_message(message_too_large);
        return 0;
    }
    // The cipher leaves the position behind its last byte, so the copy has to start from a rewind.
    if (temp->file().seek(0, platform::SeekOrigin::Begin) != 0) {
        fail_with(message_read_failed);
        return 0;
    }

    platform::File& archive = *context.archive_out;
    const std::int64_t header_position = archive.seek(0, platform::SeekOrigin::Current);
    const std::string_view method = state.use_des ? method_des : method_srotor;
    // Size and CRC are known only after the copy, so a header with zeros holds their place.
    header.data_crc = 0;
    compose_member_header(header, method, 0, 0);
    if (header_position < 0 || !write_member_header(archive)) {
        if (!state.abort_flag)
            fail_with(message_write_failed);
        return 0;
    }

    ui.set_field_text(field_status, std::string(status_storing));
    std::uint16_t running_crc = 0;
    auto stored = store_data(temp->file(), archive, running_crc);
    if (!stored)
        return 0;
    header.data_crc = running_crc;
    compose_member_header(header, method, static_cast<std::uint32_t>(*stored), time_stamp_from(*modified));
    // The final header must be as long as the placeholder, or it would run into the data. The last
    // seek puts the archive back at its end, ready for the next member.
    if (archive.seek(header_position, platform::SeekOrigin::Begin) != header_position || !write_member_header(archive)
        || archive.seek(0, platform::SeekOrigin::End) < 0) {
        // If the flag is already set, no second message is shown.
        if (!state.abort_flag)
            fail_with(message_write_failed);
        return 0;
    }
    return 1;
}

}
