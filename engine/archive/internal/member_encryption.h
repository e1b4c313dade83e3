#pragma once

#include "platform/files/held_directory.h"

namespace engine {

// Encrypts the file named by current_header's member_name (below the start
// directory, never through a link) with the chosen cipher straight into
// archive_out behind its member header, which is written again with the CRC
// and size once the data is in. 1 when it became a member, 0 when it was passed over (message
// shown) or the operation is being aborted.
int encrypt_member(const platform::HeldDirectory& start_directory);

}
