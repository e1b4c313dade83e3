#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The key text's characters followed by zero bytes up to 8; a ninth character
// or more is never used.
using DesKeyBlock = std::array<std::uint8_t, 8>;

DesKeyBlock des_key_block(std::string_view key_text);

// The 16 subkeys of 48 bits, each as eight 6-bit groups, one per S-box, most
// significant bit first. Parity bits of the key play no part.
struct DesKeySchedule {
    std::array<std::array<std::uint8_t, 8>, 16> subkeys {};

    // Subkey bit 1 to 48 of the given round (0 to 15).
    bool subkey_bit(int round, int bit) const
    {
        int index = bit - 1;
        return (subkeys[round][index / 6] >> (5 - index % 6)) & 1;
    }
};

DesKeySchedule des_key_schedule(const DesKeyBlock& key);

// Forms the key block of the key text and builds its subkeys.
DesKeySchedule des_set_key(std::string_view key_text);
// The same subkeys into storage the caller holds and clears, read straight
// from the key text so that no key block is left behind.
void des_set_key(std::string_view key_text, DesKeySchedule& schedule);

}
