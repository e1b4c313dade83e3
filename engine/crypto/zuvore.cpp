/*
 * Derives a key state from a password and XORs data with the bytes it generates. Every step alters
 * the state, so blocks must be processed in order with the same state object. Repeating the run
 * from the same starting state restores the data.
 */
#include "engine/crypto/zuvore.h"

#include <algorithm>

namespace engine {

RotorState RotorState::from_password(std::string_view password)
{
    RotorState state;
    from_password(password, state);
    return state;
}

void RotorState::from_password(std::string_view password, RotorState& state)
{
    state.rotor_key.fill(0);
    state.rotor_length = std::min(password.size(), zuvore_max_key_length);
    state.rotor_index = 0;
    std::copy_n(password.begin(), state.rotor_length, state.rotor_key.begin());
}

void srotor_step(RotorState& state, std::uint8_t& byte)
{
    auto& key = state.rotor_key;
    std::size_t i = state.rotor_index;
    // With key {3, 5}, index 0 yields 3 and key[0] becomes 8; index 1 then yields 5 ^ 8 = 13.
    byte ^= static_cast<std::uint8_t>(key[i] ^ ((key[0] * i) & 0xFF));
    std::size_t next = i + 1 == state.rotor_length ? 0 : i + 1;
    std::uint8_t sum = static_cast<std::uint8_t>(key[i] + key[next]);
    key[i] = sum == 0 ? 1 : sum;
    state.rotor_index = next;
}

void combine_block(RotorState& state, std::span<std::uint8_t, zuvore_block_size> block)
{
    for (std::size_t column = 0; column < 32; ++column) {
        for (std::size_t row = 0; row < 4; ++row)
            srotor_step(state, block[row * 32 + column]);
        // Dropped steps still advance the key, so they cannot be skipped.
        for (int dropped = 4; dropped < 32; ++dropped) {
            std::uint8_t unused = 0;
            srotor_step(state, unused);
        }
    }
}

}
