#pragma once

#include "platform/files/file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The member header of an encrypted archive (little-endian), offsets from the
// member's first byte:
//   0 H = n + 25 (0 is the end marker)   1 sum of the H bytes that follow
//   2 method tag "-DES-" / "-SRT-"       7 stored_size (32-bit)
//  11 stored_size again                 15 time stamp (signed seconds since 1970)
//  19 0x20  20 0x01                     21 n, 1 to 230
//  22 member name (OEM)             22 + n CRC-16 of the stored data
//  24 + n 0x20                      25 + n size of the next extended header (0)
namespace engine {

constexpr std::size_t max_member_name = 230;
constexpr std::size_t header_bytes_before_name = 20;   // offsets 2 to 21
constexpr std::uint8_t header_length_without_name = 25;
inline constexpr std::string_view method_des = "-DES-";
inline constexpr std::string_view method_srotor = "-SRT-";

struct MemberHeader {
    std::uint8_t header_length = 0;               // H
    std::uint8_t header_sum = 0;
    std::array<std::uint8_t, 255> bytes {};       // the H bytes from offset 2, as in the file
    std::uint32_t stored_size = 0;
    std::uint16_t data_crc = 0;
    std::string member_name;                      // OEM, at most 230 characters

    std::string method_tag() const;
    std::int32_t time_stamp() const;
    // Size of the first extended header; 0 when none follows.
    std::uint16_t next_header_size() const;
};

// The one member header the archive routines share.
MemberHeader& current_header();

// Lays out the H bytes of a new member from member_name and data_crc (n must be 1 to 230).
void compose_member_header(MemberHeader& header, std::string_view method_tag, std::uint32_t stored_size,
                           std::int32_t time_stamp);

// 1: the next header is in current_header and the file stands behind it; 0 at
// the end marker or the end of the file; -1 after an invalid header (message invalid_header).
// end_marker_read (when given) tells a 0 at the end marker from one at the end of the file.
int read_member_header(platform::File& archive, bool* end_marker_read = nullptr);

// How an archive's member list ended: with the end marker as its last byte,
// without the marker (cut at a member boundary), or with data behind the
// marker (a later member, or a first byte that was zeroed).
enum class ArchiveEnd { Marker, MissingMarker, DataAfterMarker, Unreadable };
// After read_member_header gave 0: looks behind the end marker, if one was read.
// Unreadable after message read_failed.
ArchiveEnd check_archive_end(platform::File& archive, bool end_marker_read);
// The numbered message for an end that is not the marker alone; 0 for Marker and Unreadable.
int archive_end_message(ArchiveEnd end);
// Writes current_header with its CRC value and a fresh sum. False after
// message write_failed and the abort flag.
bool write_member_header(platform::File& archive);
// Moves forward over the member's stored data to the next header.
bool skip_member_data(platform::File& archive);
// Moves over the extended headers to the first byte of the stored data and
// gives the length of the data proper. nullopt after message invalid_header (a chain
// that does not move forward or runs past the member) or read_failed, with
// the abort flag set.
std::optional<std::uint32_t> skip_extended_headers(platform::File& archive);

}
