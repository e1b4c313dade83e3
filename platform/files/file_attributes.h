#pragma once

#include "platform/files/result.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// DOS attribute bits. On this platform: read-only = no write permission for
// the owner; hidden = the name begins with "." ("." and ".." excepted);
// system = never; archive = set on regular files; directory.
namespace attribute {
constexpr std::uint8_t normal = 0x00;
constexpr std::uint8_t read_only = 0x01;
constexpr std::uint8_t hidden = 0x02;
constexpr std::uint8_t system = 0x04;
constexpr std::uint8_t volume = 0x08;
constexpr std::uint8_t directory = 0x10;
constexpr std::uint8_t archive = 0x20;
}

// Paths are DOS paths in the OEM character set, absolute or relative to the
// current drive and directory. A symbolic link is reported as itself (a file
// with the archive bit), never as what it points to.
Result<std::uint8_t> get_file_attributes(std::string_view dos_path);
// Only the read-only bit changes anything on this platform; the others are accepted and ignored.
[[nodiscard]] DosError set_file_attributes(std::string_view dos_path, std::uint8_t attributes);

bool is_symbolic_link(std::string_view dos_path);

// The host's permission bits (rwx for owner, group, others) of a regular file;
// nothing for anything else.
std::optional<unsigned> file_permissions(std::string_view dos_path);

// File identity (device and inode), not spelling. False when either does not exist.
bool is_same_file(std::string_view dos_path_a, std::string_view dos_path_b);

}
