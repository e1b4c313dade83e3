#pragma once

#include <cstdint>

namespace platform {

// The run-time library's pseudo-random generator:
// state := state * 22695477 + 1 (mod 2^32); result = bits 16 to 30 of the state.
class RuntimeRandom {
public:
    explicit RuntimeRandom(std::uint32_t seed = 1) : m_state(seed) {}
    void seed(std::uint32_t seed) { m_state = seed; }
    std::uint32_t state() const { return m_state; }
    int next()
    {
        m_state = m_state * 22695477u + 1u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_state;
};

// The process-wide generator of srand() / rand().
RuntimeRandom& runtime_random();

}
