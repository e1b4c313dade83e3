#pragma once

#include "zuvore.h"

#include <cstdint>
#include <span>

// The ways combine_blocks can run, each with the result of combine_block block by block,
// so that every one can be checked against the step-by-step keystream.
namespace engine::zuvore_paths {

// Portable: one routine per key length with the key state in registers.
void registers(RotorState& state, std::span<std::uint8_t> data);

// AVX2: the key values of several stretches of the stream advanced side by side in
// one vector; each stretch starts from a precomputed linear jump and is cut short at
// the first sum that has to become 1. Key lengths 2 to 8.
bool lanes_available();
// Only when lanes_available() and state.rotor_length is 2 to 8.
void lanes(RotorState& state, std::span<std::uint8_t> data);

}
