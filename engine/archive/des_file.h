#pragma once

#include "engine/archive/pad_check.h"
#include "platform/files/file.h"

#include <cstdint>
#include <string_view>

namespace engine {

// A whole file into its DES stored form (encrypt) or back: 8-byte blocks,
// the last one filled up with pad bytes, then a count byte in the clear
// saying how many bytes of the last block belong to the file. Encryption
// reads the source from its start, decryption from where it stands; neither
// closes the files. The counters are the operation's progress totals.
// 0 when done; 1 when it stopped (abort flag reported, or a read or write
// failure already shown with the abort flag set). Decryption sets pad_check
// (when given) from the pad bytes of the last block: each must be one of the
// hundred values the time-of-day rule gives.
int des_file(platform::File& source, platform::File& destination, std::string_view password, bool encrypt,
             std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
             PadCheck* pad_check = nullptr);

}
