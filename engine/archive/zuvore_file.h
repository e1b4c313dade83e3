#pragma once

#include "engine/archive/pad_check.h"
#include "platform/files/file.h"

#include <cstdint>
#include <string_view>

// The Z-Uvore stored form: the file length N as 4 bytes little-endian, then
// the file in 128-byte blocks combined with the keystream, the last one
// filled up with pad bytes. Neither routine closes the files. The counters
// are the operation's progress totals.
namespace engine {

// Reads the source from its beginning. 0 when done; 1 when it stopped (abort
// flag reported, or a failure already shown with the abort flag set).
int srotor_encrypt(platform::File& source, platform::File& destination, std::string_view password,
                   std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size);

// Reads the stored form from where the source stands and writes the file's N
// bytes. Sets pad_check (when given) from the pad bytes, which follow from N
// alone; only a stored form of exactly 4 + 128 x ceil(N / 128) bytes shows
// where they are (a file that changed length while it was read has them elsewhere).
int srotor_decrypt(platform::File& source, platform::File& destination, std::string_view password,
                   std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
                   PadCheck* pad_check = nullptr);

}
