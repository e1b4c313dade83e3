#pragma once

#include <cstdint>

namespace engine {

// Fills the last Z-Uvore block: seeded with the low 16 bits of the file
// length, each byte is bits 16 to 23 of the next state.
class ZuvorePad {
public:
    explicit ZuvorePad(std::uint64_t file_length) : m_state(static_cast<std::uint32_t>(file_length & 0xFFFF)) {}

    std::uint8_t next()
    {
        m_state = m_state * 22695477u + 1u;
        return static_cast<std::uint8_t>(m_state >> 16);
    }

private:
    std::uint32_t m_state;
};

}
