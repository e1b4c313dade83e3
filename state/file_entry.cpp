/*
 * Looks up one directory entry and changes the current drive and directory, turning the platform's
 * DosError results into plain integers.
 */
#include "state/file_entry.h"

#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"

namespace state {

int query_file_entry(const std::string& dos_name, FileEntry& record)
{
    constexpr std::uint8_t every_entry = platform::attribute::read_only | platform::attribute::hidden
        | platform::attribute::system | platform::attribute::directory | platform::attribute::archive;
    platform::FileFind find;
    platform::FindEntry entry;
    platform::DosError result = find.first(dos_name, every_entry, entry);
    if (result != platform::DosError::None)
        return platform::code(result);
    // Written only after a successful search, so a failed one leaves the caller's record
    // untouched.
    record.attributes = entry.attributes;
    record.date_time = entry.date_time;
    record.size = entry.size;
    return 0;
}

int change_directory(const std::string& path)
{
    std::string target = path;
    if (target.size() >= 2 && target[1] == ':') {
        char letter = target[0];
        if (letter >= 'A' && letter <= 'Z')
            letter = static_cast<char>(letter - 'A' + 'a');
        // Drives count from 0 at "a": "C:" gives 'c' - 'a' = 2.
        platform::set_current_drive(letter - 'a');
    }
    // The length test keeps the "\" of "C:\", while "C:\TEXT\" becomes "C:\TEXT".
    if (target.size() > 3 && target.back() == '\\')
        target.pop_back();
    return platform::change_current_directory(target) == platform::DosError::None ? 0 : 1;
}

}
