#pragma once

#include "platform/text_and_time/dos_date_time.h"
#include "platform/files/dos_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct FindEntry {
    std::string name;            // OEM; a name without an OEM form has "?" in place of those characters
    std::uint8_t attributes = 0; // see file_attributes.h
    DosDateTime date_time;       // modification time, local
    std::uint64_t size = 0;
};

// MS-DOS find first / find next. The pattern is a DOS path whose last
// component may hold "*" and "?" ("*.*" matches every name); names match
// ignoring case (exactly while the thread's names are exact, name_lookup.h).
// Entries are returned in name order.
//
// Attribute mask: normal, read-only and archive entries always match; hidden,
// system and directory entries match only when the mask holds their bit.
// Mask 5 thus finds normal, read-only and system files; 0x16 adds hidden
// files and directories. "." and ".." are returned in a directory other than a
// drive root when the mask holds the directory bit. Symbolic links are listed
// as plain files and never entered.
class FileFind {
public:
    FileFind();
    ~FileFind();
    FileFind(FileFind&&) noexcept;
    FileFind& operator=(FileFind&&) noexcept;

    // None when an entry was found; FileNotFound or NoMoreFiles when nothing
    // matches; PathNotFound when the directory does not exist.
    DosError first(std::string_view pattern, std::uint8_t attribute_mask, FindEntry& entry);
    // None, or NoMoreFiles at the end.
    DosError next(FindEntry& entry);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// DOS wildcard match of one name component ("*.*" matches all); letters match
// ignoring case unless the calling thread's names are exact (name_lookup.h).
bool dos_pattern_matches(std::string_view pattern, std::string_view name);

}
