#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// CRC-16/ARC over stored data: reflected polynomial 0xA001, initial value 0,
// no final XOR. Callers keep their own running_crc and feed it back in.
namespace engine {

using CrcTable = std::array<std::uint16_t, 256>;

// Entry i is i shifted right eight times, 0xA001 XORed in after every shift
// that dropped a 1 bit.
constexpr CrcTable build_crc_table()
{
    CrcTable table {};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int shift = 0; shift < 8; ++shift)
            value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
}

inline constexpr CrcTable crc_table = build_crc_table();

// running_crc with the bytes added, one table step per byte in effect; large
// buffers take the fastest path the processor offers.
std::uint16_t crc_update(std::uint16_t running_crc, std::span<const std::uint8_t> bytes);

// The individual paths, so that each can be checked against the byte-wise rule.
namespace crc_paths {

std::uint16_t bytewise(std::uint16_t running_crc, std::span<const std::uint8_t> bytes);
std::uint16_t slicing_by_8(std::uint16_t running_crc, std::span<const std::uint8_t> bytes);
bool carryless_available();
// Only when carryless_available().
std::uint16_t carryless(std::uint16_t running_crc, std::span<const std::uint8_t> bytes);

}

}
