/*
 * Takes the current member out of the archive and puts the decrypted file in the target directory.
 * Data passes through two temporary files: the stored bytes are staged and checked against the
 * header's CRC, then decrypted into a second file, which is installed under the final name.
 * Members with an unknown method, a refused name or no output file are passed over and the archive
 * moves on; later failures mostly set the abort flag instead.
 */
#include "engine/member_extraction.h"

#include "engine/crc16.h"
#include "engine/engine_context.h"
#include "engine/engine_temp_file.h"
#include "engine/engine_ui.h"
#include "engine/member_cipher.h"
#include "engine/member_header.h"
#include "engine/member_name_check.h"
#include "engine/output_file.h"
#include "engine/progress_fields.h"
#include "engine/read_fully.h"
#include "platform/charset.h"
#include "shell/messages.h"
#include "shell/operation_state.h"
#include "shell/settings.h"
#include "shell/shorten_path.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int message_cannot_create = 4;
constexpr int message_write_failed = 10;
constexpr int message_crc_mismatch = 12;
constexpr int message_read_failed = 13;
constexpr int message_unknown_method = 16;
constexpr int message_invalid_name = 21;

void fail_with(int message)
{
    shell::show_message(message);
    shell::operation_state().abort_flag = true;
}

// A member passed over still counts its stored size, and the archive moves to the next header.
void count_member_as_done()
{
    OperationContext& context = operation_context();
    const std::uint64_t size = current_header().stored_size;
    context.done_bytes += size;
    // The counters are unsigned, so the subtraction is capped: with 100 left and a size of 300 the
    // result is 0, not a huge number.
    context.remaining_bytes -= std::min(size, context.remaining_bytes);
    skip_member_data(*context.archive_in);
}

std::string output_name_of(const std::string& member_name)
{
    if (shell::settings().CD != 0)
        return member_name;
    // Only the part after the last backslash is kept: DIR\A.TXT becomes A.TXT, and a name without
    // a backslash stays whole.
    std::size_t separator = member_name.rfind('\\');
    return separator == std::string::npos ? member_name : member_name.substr(separator + 1);
}

// The target directory as a prefix of the output names.
std::string target_directory(std::string directory)
{
    // C:\OUT becomes C:\OUT\, but C: stays as it is, since a backslash would turn the drive's
    // current directory into its root. An empty directory stays empty.
    if (!directory.empty() && directory.back() != '\\' && directory.back() != ':')
        directory += '\\';
    return directory;
}

platform::DosDateTime member_date_time(std::int32_t time_stamp)
{
    // DOS dates hold the day in the low 5 bits, the month above it and the years since 1980 on
    // top, so 33 is 1 January 1980, here at midnight. It stands in for times that DOS cannot
    // express.
    constexpr platform::DosDateTime first_dos_day { 1 * 32 + 1, 0 };
    return platform::dos_from_unix(time_stamp).value_or(first_dos_day);
}

// Copies the member's stored data into `staged` and checks its CRC; false after a failure (abort flag set).
bool stage_stored_data(platform::File& archive, std::uint32_t data_length, platform::File& staged)
{
    auto& buffer = operation_context().io_buffer;
    std::uint16_t running_crc = 0;
    std::uint64_t left = data_length;
    while (left > 0) {
        std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        std::span<std::uint8_t> bytes(buffer.data(), piece);
        // The length is known beforehand, so a short read means that the archive ends too early.
        if (read_fully(archive, bytes) != static_cast<std::int64_t>(piece)) {
            fail_with(message_read_failed);
            return false;
        }
        if (staged.write(bytes) != static_cast<std::int64_t>(piece)) {
            fail_with(message_write_failed);
            return false;
        }
        running_crc = crc_update(running_crc, bytes);
        left -= piece;
    }
    // Damage is found here, before any decryption. A member without data skips the loop and is
    // compared with a CRC of 0.
    if (running_crc != current_header().data_crc) {
        fail_with(message_crc_mismatch);
        return false;
    }
    if (staged.seek(0, platform::SeekOrigin::Begin) != 0) {
        fail_with(message_write_failed);
        return false;
    }
    return true;
}

}

void extract_member()
{
    shell::OperationState& state = shell::operation_state();
    OperationContext& context = operation_context();
    const MemberHeader& header = current_header();
    EngineUi& ui = engine_ui();

    const std::string name = output_name_of(header.member_name);
    const platform::DosDateTime date_time = member_date_time(header.time_stamp());
    ui.set_field_text(field_current_file, shell::shorten_path(platform::oem_to_ansi(name), current_file_display_limit));

    const std::string method = header.method_tag();
    if (method != method_des && method != method_srotor) {
        shell::show_message(message_unknown_method);
        count_member_as_done();
        return;
    }
    // The full stored name is tested, even when only its last part will be used.
    if (!member_name_is_safe(header.member_name)) {
        shell::show_message(message_invalid_name);
        count_member_as_done();
        return;
    }
    const std::string directory = target_directory(state.output_name);
    int output = create_output_file(name, directory);
    if (output == 0)
        shell::show_message(message_cannot_create);
    // Only 1 goes on to extraction; 0 has just been reported, and other results pass the member
    // over without a message here.
    if (output != 1) {
        count_member_as_done();
        return;
    }

    // The member's own method decides the cipher, replacing whatever choice the shared state held.
    state.use_des = method == method_des;
    ui.check_cipher_button(button_cipher_des, state.use_des);
    ui.check_cipher_button(button_cipher_srotor, !state.use_des);

    ui.set_field_text(field_status, std::string(status_copying));
    platform::File& archive = *context.archive_in;
    // From here on the archive has moved past the header, so the later exits no longer call
    // count_member_as_done.
    auto data_length = skip_extended_headers(archive);
    if (!data_length)
        return;
    auto staged = EngineTempFile::create();
    if (!staged) {
        fail_with(message_cannot_create);
        return;
    }
    if (!stage_stored_data(archive, *data_length, staged->file()))
        return;

    auto plain = EngineTempFile::create();
    if (!plain) {
        fail_with(message_cannot_create);
        return;
    }
    plain->file().write_behind(write_behind_stride);
    ui.set_field_text(field_status, std::string(status_decrypting));
    int stopped = run_member_cipher(state.use_des, false, staged->file(), plain->file());
    if (stopped != 0 || state.abort_flag) {
        state.abort_flag = true;
        return;
    }
    // Deletes the staged copy now, so that its disk space is free before the output is installed.
    staged.reset();

    plain->file().set_date_time(date_time);
    // Closing can still reveal data that was never stored, so it must succeed before the file is
    // installed.
    if (!plain->close()) {
        fail_with(message_write_failed);
        return;
    }
    int installed = install_output_file(plain->path(), directory + name, date_time);
    // After these two results the file has left its temporary path, and release keeps the
    // destructor from deleting it. With other results it is deleted on return.
    if (installed == 0 || installed == 9)
        plain->release();
    // The install result doubles as the message number, so success is reported this way too.
    shell::show_message(installed);
}

}
