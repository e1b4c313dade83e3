#include "engine/archive/internal/member_extraction.h"

#include "engine/crypto/crc16.h"
#include "engine/context/engine_context.h"
#include "engine/context/engine_temp_file.h"
#include "engine/context/engine_ui.h"
#include "engine/archive/internal/member_cipher.h"
#include "engine/archive/member_header.h"
#include "engine/archive/internal/member_name_check.h"
#include "engine/archive/internal/output_file.h"
#include "platform/files/test_hooks.h"
#include "platform/text_and_time/charset.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <algorithm>

namespace engine {

namespace {

void fail_with(state::message::Number message)
{
    state::show_message(message);
    state::operation_state().abort_flag = true;
}

// A member passed over still counts its stored size, and the archive moves to the next header.
void count_member_as_done()
{
    OperationContext& context = operation_context();
    const std::uint64_t size = current_header().stored_size;
    context.done_bytes += size;
    context.remaining_bytes -= std::min(size, context.remaining_bytes);
    skip_member_data(*context.archive_in);
}

std::string output_name_of(const std::string& member_name)
{
    if (state::settings().CD != 0)
        return member_name;
    std::size_t separator = member_name.rfind('\\');
    return separator == std::string::npos ? member_name : member_name.substr(separator + 1);
}

platform::DosDateTime member_date_time(std::int32_t time_stamp)
{
    constexpr platform::DosDateTime first_dos_day { 1 * 32 + 1, 0 };
    return platform::dos_from_unix(time_stamp).value_or(first_dos_day);
}

// While it lives, reads of the archive end at the member's last byte and are counted into a CRC.
class MemberDataReader {
public:
    MemberDataReader(platform::File& archive, std::int64_t end)
        : m_archive(archive)
    {
        m_archive.end_reads_at(end);
        m_archive.observe_reads([this](std::span<const std::uint8_t> bytes) {
            m_crc = crc_update(m_crc, bytes);
            m_count += bytes.size();
        });
    }
    ~MemberDataReader()
    {
        m_archive.observe_reads({});
        m_archive.end_reads_at(-1);
    }
    MemberDataReader(const MemberDataReader&) = delete;
    MemberDataReader& operator=(const MemberDataReader&) = delete;

    // Reads what the cipher left (damaged framing), so that the CRC covers every byte; false on a failed read.
    bool read_rest()
    {
        auto& buffer = operation_context().io_buffer;
        for (;;) {
            std::int64_t got = m_archive.read(buffer);
            if (got < 0)
                return false;
            if (got == 0)
                return true;
        }
    }
    std::uint16_t crc() const { return m_crc; }
    std::uint64_t count() const { return m_count; }

private:
    platform::File& m_archive;
    std::uint16_t m_crc = 0;
    std::uint64_t m_count = 0;
};

// Decrypts the member's stored data straight from the archive into `plain`, checking its CRC over
// the same bytes and then its pad bytes against the password; false after a failure, when `plain`
// must not be used (the abort flag set, unless the state lets the extraction go on past a damaged
// member: then the archive stands at the next header). On success the archive stands at the next header.
bool decrypt_checked(platform::File& archive, std::uint32_t data_length, platform::File& plain,
                     const std::string& name)
{
    state::OperationState& state = state::operation_state();
    const std::int64_t start = archive.seek(0, platform::SeekOrigin::Current);
    if (start < 0) {
        fail_with(state::message::read_failed);
        return false;
    }
    const std::int64_t end = start + data_length;
    MemberDataReader reader(archive, end);
    PadCheck pad = PadCheck::NotChecked;
    int stopped = run_member_cipher(state.use_des, false, archive, plain, &pad);
    if (stopped != 0 || state.abort_flag) {
        state.abort_flag = true;
        return false;
    }
    if (!reader.read_rest() || reader.count() != data_length || archive.seek(end, platform::SeekOrigin::Begin) != end) {
        fail_with(state::message::read_failed);
        return false;
    }
    // The archive already stands at the next header, so an extraction may go on past this member.
    if (reader.crc() != current_header().data_crc) {
        state::show_message(state::message::crc_mismatch);
        state.abort_flag = !state.extract_past_damaged_members;
        return false;
    }
    if (pad == PadCheck::Differs && state.password_check) {
        state::show_message(state::message::wrong_password_or_damaged, platform::oem_to_ansi(name));
        state.abort_flag = !state.extract_past_damaged_members;
        return false;
    }
    return true;
}

}

void extract_member(ExtractionTarget& destination)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    const MemberHeader& header = current_header();
    EngineUi& ui = engine_ui();

    const std::string name = output_name_of(header.member_name);
    const platform::DosDateTime date_time = member_date_time(header.time_stamp());
    ui.show_current_file(shown_file_name(name));

    const std::string method = header.method_tag();
    if (method != method_des && method != method_srotor) {
        state::show_message(state::message::unknown_archive_format);
        count_member_as_done();
        return;
    }
    if (!member_name_is_safe(header.member_name)) {
        state::show_message(state::message::invalid_member_name);
        count_member_as_done();
        return;
    }
    const platform::HeldDirectory* target = destination.held();
    int output = target ? create_output_file(name, destination, *target) : 0;
    if (output == 0)
        state::show_message(state::message::create_failed);
    if (output < 1) {
        count_member_as_done();
        return;
    }

    state.use_des = method == method_des;
    ui.show_cipher(state.use_des ? Cipher::Des : Cipher::Srotor);

    // The stored data is checked while it is decrypted; nothing reaches the output name before both are done.
    ui.show_phase(Phase::Decrypting);
    platform::File& archive = *context.archive_in;
    auto data_length = skip_extended_headers(archive);
    if (!data_length)
        return;
    auto plain = EngineTempFile::create_beside(*target, name);
    if (!plain) {
        fail_with(state::message::create_failed);
        return;
    }
    // Data that replaces a file is flushed before it takes the name; written
    // behind, most of it reaches the disk while the cipher goes on.
    if (output == 2)
        plain->file().write_behind(write_behind_stride);
    if (!decrypt_checked(archive, *data_length, plain->file(), name))
        return;

    platform::faults::pause_point("extract-decrypted");

    // The date goes on after the last write, and the file keeps it when it
    // takes the output's place, so the output name is never opened again.
    const bool dated = plain->file().set_date_time(date_time) == platform::DosError::None;
    int installed = install_output_file(plain->file(), name, *target);
    // A cancel during the copy into place left the output as it was; the operation ends without a message.
    if (state.abort_flag)
        return;
    if (installed == state::message::write_failed) {
        fail_with(state::message::write_failed);
        return;
    }
    if (installed == 0 && !dated)
        installed = state::message::set_attributes_failed;
    state::show_message(installed);
}

}
