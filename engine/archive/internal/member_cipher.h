#pragma once

#include "engine/archive/pad_check.h"
#include "platform/files/file.h"

namespace engine {

// Runs the member's cipher (DES or Z-Uvore) from source to destination with
// the session password and the operation's progress totals. 0 when done, 1
// when it stopped (abort flag, or a failure it has shown). A decryption
// sets pad_check (when given) from the pad bytes of the last block.
int run_member_cipher(bool use_des, bool encrypt, platform::File& source, platform::File& destination,
                      PadCheck* pad_check = nullptr);

}
