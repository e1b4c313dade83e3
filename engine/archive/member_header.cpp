/*
 * Reads, checks, lays out and writes member headers, and moves the archive past what follows them.
 * Most routines work on the one shared header: read_member_header fills it, and the skipping
 * routines then rely on its sizes and on the file standing right behind it. For writing,
 * compose_member_header lays out the bytes first, and write_member_header adds the CRC and the
 * sum.
 */
#include "engine/archive/member_header.h"

#include "engine/context/read_fully.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <numeric>

namespace engine {

namespace {

// Indexes into `bytes`, which starts at the method tag, so each is 2 less than the offset from the
// member's first byte: the stored size at 7 is 5 here.
constexpr std::size_t offset_method = 0;
constexpr std::size_t offset_stored_size = 5;
constexpr std::size_t offset_stored_size_copy = 9;
constexpr std::size_t offset_time_stamp = 13;
constexpr std::size_t offset_attribute = 17;
constexpr std::size_t offset_level = 18;
constexpr std::size_t offset_name_length = 19;
constexpr std::size_t offset_name = 20;

std::uint32_t read_u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void write_u32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint8_t sum_of(const MemberHeader& header)
{
    // The sum is kept modulo 256. A one-byte header_length reaches 255 at most, the size of
    // `bytes`, so the range cannot run past the array.
    return static_cast<std::uint8_t>(
        std::accumulate(header.bytes.begin(), header.bytes.begin() + header.header_length, 0u));
}

// The CRC comes right before the os byte and the two-byte next-header size.
std::size_t crc_offset(const MemberHeader& header)
{
    // Counted from the header's end: with a 10-character name H is 35 and the CRC lies at 30,
    // right behind the name (20 + 10). header_length must be set before.
    return header.header_length - 5u;
}

int invalid_header()
{
    state::show_message(state::message::invalid_header);
    return -1;
}

// A failed read is not the end of the archive.
int read_failed()
{
    state::show_message(state::message::read_failed);
    return -1;
}

// Unlike the two helpers above, this also stops the operation.
void fail_with(state::message::Number message)
{
    state::show_message(message);
    state::operation_state().abort_flag = true;
}

}

std::string MemberHeader::method_tag() const
{
    // Always five characters, including any zero bytes.
    return std::string(reinterpret_cast<const char*>(bytes.data()) + offset_method, 5);
}

std::int32_t MemberHeader::time_stamp() const
{
    return static_cast<std::int32_t>(read_u32(bytes.data() + offset_time_stamp));
}

std::uint16_t MemberHeader::next_header_size() const
{
    // The size is in the last two bytes of the header; read_member_header has made sure that there
    // are at least 25.
    std::size_t at = header_length - 2u;
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

MemberHeader& current_header()
{
    static MemberHeader header;
    return header;
}

void compose_member_header(MemberHeader& header, std::string_view method_tag, std::uint32_t stored_size,
                           std::int32_t time_stamp)
{
    const std::size_t n = header.member_name.size();
    header.bytes.fill(0);
    // 230 characters give 255, the most a byte holds; 231 would wrap to 0, which is the end
    // marker.
    header.header_length = static_cast<std::uint8_t>(n + header_length_without_name);
    method_tag.copy(reinterpret_cast<char*>(header.bytes.data()) + offset_method, 5);
    header.stored_size = stored_size;
    write_u32(header.bytes.data() + offset_stored_size, stored_size);
    write_u32(header.bytes.data() + offset_stored_size_copy, stored_size);
    write_u32(header.bytes.data() + offset_time_stamp, static_cast<std::uint32_t>(time_stamp));
    header.bytes[offset_attribute] = 0x20;
    header.bytes[offset_level] = 0x01;
    header.bytes[offset_name_length] = static_cast<std::uint8_t>(n);
    header.member_name.copy(reinterpret_cast<char*>(header.bytes.data()) + offset_name, n);
    // The CRC bytes just before stay zero until write_member_header fills them in.
    header.bytes[offset_name + n + 2] = 0x20;   // the os byte; the next-header size stays 0
}

int read_member_header(platform::File& archive, bool* end_marker_read)
{
    MemberHeader& header = current_header();
    std::uint8_t lead[2] = {};
    // Read alone, because the end marker is a single byte with no sum behind it.
    std::int64_t got = read_fully(archive, { lead, 1 });
    if (end_marker_read)
        *end_marker_read = got == 1 && lead[0] == 0;
    if (got < 0)
        return read_failed();
    if (got == 0 || lead[0] == 0)
        return 0;
    std::int64_t sum_got = read_fully(archive, { lead + 1, 1 });
    if (sum_got < 0)
        return read_failed();
    // This overwrites `bytes` before anything is checked, so after a failure the shared header
    // mixes new bytes with old fields and must not be used.
    std::int64_t body_got = sum_got == 1 ? read_fully(archive, { header.bytes.data(), lead[0] }) : 0;
    if (body_got < 0)
        return read_failed();
    // An archive that ends inside a header is invalid, not a failed read.
    if (sum_got != 1 || body_got != lead[0])
        return invalid_header();
    header.header_length = lead[0];
    header.header_sum = lead[1];
    if (sum_of(header) != header.header_sum)
        return invalid_header();
    const std::size_t length = header.header_length;
    const std::size_t name_length = header.bytes[offset_name_length];
    // The length test must come first, or the unsigned subtraction would wrap for a short header.
    // With H = 35 a name of up to 10 characters passes.
    if (length < header_length_without_name || name_length > length - header_length_without_name)
        return invalid_header();

    header.stored_size = read_u32(header.bytes.data() + offset_stored_size);
    std::size_t crc_at = crc_offset(header);
    header.data_crc = static_cast<std::uint16_t>(header.bytes[crc_at] | header.bytes[crc_at + 1] << 8);
    header.member_name.assign(reinterpret_cast<const char*>(header.bytes.data()) + offset_name, name_length);
    return 1;
}

ArchiveEnd check_archive_end(platform::File& archive, bool end_marker_read)
{
    if (!end_marker_read)
        return ArchiveEnd::MissingMarker;
    std::uint8_t behind = 0;
    // One byte is enough to tell whether data follows; the file must still stand right behind the
    // marker.
    std::int64_t got = read_fully(archive, { &behind, 1 });
    if (got < 0) {
        read_failed();
        return ArchiveEnd::Unreadable;
    }
    return got == 0 ? ArchiveEnd::Marker : ArchiveEnd::DataAfterMarker;
}

int archive_end_message(ArchiveEnd end)
{
    switch (end) {
    case ArchiveEnd::MissingMarker:
        return state::message::end_marker_missing;
    case ArchiveEnd::DataAfterMarker:
        return state::message::data_after_end_marker;
    case ArchiveEnd::Marker:
    case ArchiveEnd::Unreadable:
        break;
    }
    // The marker needs no message, and for Unreadable check_archive_end has already shown one.
    return 0;
}

bool write_member_header(platform::File& archive)
{
    // Only `bytes` goes to the file: a changed stored_size must be laid out by
    // compose_member_header first, while data_crc is taken over here.
    MemberHeader& header = current_header();
    std::size_t crc_at = crc_offset(header);
    header.bytes[crc_at] = static_cast<std::uint8_t>(header.data_crc);
    header.bytes[crc_at + 1] = static_cast<std::uint8_t>(header.data_crc >> 8);
    // The sum covers the CRC bytes, so it is taken after they are set.
    header.header_sum = sum_of(header);
    const std::uint8_t lead[2] = { header.header_length, header.header_sum };
    if (archive.write(lead) != 2 || archive.write({ header.bytes.data(), header.header_length }) != header.header_length) {
        fail_with(state::message::write_failed);
        return false;
    }
    return true;
}

bool skip_member_data(platform::File& archive)
{
    // stored_size includes the extended headers, so this must start right behind the basic header,
    // not after skip_extended_headers.
    return archive.seek(current_header().stored_size, platform::SeekOrigin::Current) >= 0;
}

std::optional<std::uint32_t> skip_extended_headers(platform::File& archive)
{
    const MemberHeader& header = current_header();
    std::uint32_t data_length = header.stored_size;
    std::uint32_t size = header.next_header_size();
    while (size != 0) {
        // Each extended header must move forward and stay inside the member.
        if (size < 3 || size > data_length) {
            fail_with(state::message::invalid_header);
            return std::nullopt;
        }
        // With 100 stored bytes and one extended header of 7, 93 remain as data.
        data_length -= size;
        std::uint8_t next[2];
        // Each extended header ends with the size of the next one. As size is at least 3 here,
        // size - 2 cannot wrap, and data_length shrinks every round, so the loop ends.
        if (archive.seek(size - 2, platform::SeekOrigin::Current) < 0 || read_fully(archive, next) != 2) {
            fail_with(state::message::read_failed);
            return std::nullopt;
        }
        size = static_cast<std::uint16_t>(next[0] | next[1] << 8);
    }
    return data_length;
}

}
