#pragma once

#include "engine/archive/member_header.h"

#include <string>

namespace engine {

// The listing line of a member: "%-35s %8lu %04X %5.5s   \t%s" with the name
// shortened to 35 characters in the Windows character set, the stored size,
// the CRC, the method tag, and after the tab the name as stored (OEM).
std::string listing_line(const MemberHeader& header);

}
