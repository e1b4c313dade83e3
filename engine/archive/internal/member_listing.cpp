/*
 * Builds one listing row as text: a shortened, padded name, the numeric columns, and behind a tab
 * the stored name unchanged.
 */
#include "engine/archive/internal/member_listing.h"

#include "platform/text_and_time/charset.h"
#include "state/shorten_path.h"

#include <cstdio>

namespace engine {

namespace {

constexpr std::size_t listing_name_limit = 35;

}

std::string listing_line(const MemberHeader& header)
{
    const std::string display = state::shorten_path(platform::oem_to_ansi(header.member_name), listing_name_limit);
    std::string method = header.method_tag();
    method = method.substr(0, method.find('\0'));
    char columns[64];
    // At most 26 characters even with a ten-digit size, so nothing is cut off.
    std::snprintf(columns, sizeof columns, " %8lu %04X %5.5s   \t", static_cast<unsigned long>(header.stored_size),
                  static_cast<unsigned>(header.data_crc), method.c_str());
    std::string line = display;
    if (line.size() < listing_name_limit)
        line.append(listing_name_limit - line.size(), ' ');
    // The stored name bypasses the buffer, as it can run to 230 characters.
    return line + columns + header.member_name;
}

}
