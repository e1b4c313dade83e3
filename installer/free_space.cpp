/*
 * Compares the free bytes on the target directory's drive with the amount the setup script asks
 * for, both as signed 64-bit numbers.
 */
#include "installer/free_space.h"

#include "installer/install_directories.h"
#include "installer/installer_texts.h"
#include "installer/script_lookups.h"

#include "platform/files/drives.h"

#include <limits>
#include <string>

namespace installer {

std::int64_t target_drive_free_bytes()
{
    const std::string& target = install_directories().target_directory;
    if (target.empty())
        return -1;
    char letter = target.front();
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return -1;
    // Drives are numbered from 0, so C becomes 2.
    platform::Result<std::uint64_t> free = platform::drive_free_bytes(letter - 'A');
    if (!free)
        return -1;
    // Capped before the conversion, since a larger unsigned value would turn negative and look
    // like a failure.
    constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(*free > largest ? largest : *free);
}

bool space_is_sufficient()
{
    std::string needed_text;
    lookup_dotted(installer_string(string_id::space_needed), needed_text);
    const std::int64_t needed = parse_number(needed_text);
    // A drive that cannot be measured gives -1 and so fails even a need of 0.
    return needed <= target_drive_free_bytes();
}

}
