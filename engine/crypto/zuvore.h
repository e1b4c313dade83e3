#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The Z-Uvore keystream: a key state drawn from the password that changes
// with every byte, combined with the data in 128-byte blocks.
namespace engine {

inline constexpr std::size_t zuvore_block_size = 128;
inline constexpr std::size_t zuvore_max_key_length = 8;

struct RotorState {
    std::array<std::uint8_t, zuvore_max_key_length> rotor_key {};
    std::size_t rotor_length = 0;    // 1 to 8
    std::size_t rotor_index = 0;     // below rotor_length

    // The password's first bytes (at most 8), index 0. An empty password gives length 0,
    // which no keystream routine accepts.
    static RotorState from_password(std::string_view password);
    // The same into storage the caller holds and clears.
    static void from_password(std::string_view password, RotorState& state);
};

// XORs the byte with the next keystream byte and advances the key state.
void srotor_step(RotorState& state, std::uint8_t& byte);

// One block, step by step: 32 runs of 32 steps; the first four steps of run j
// go down column j (bytes j, 32 + j, 64 + j, 96 + j), the other 28 are dropped.
void combine_block(RotorState& state, std::span<std::uint8_t, zuvore_block_size> block);

// Consecutive blocks (data.size() a multiple of 128) with the same result as
// combine_block on each in turn, with the key state held in registers.
void combine_blocks(RotorState& state, std::span<std::uint8_t> data);

}
