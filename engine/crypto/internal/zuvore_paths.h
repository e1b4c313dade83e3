#pragma once

#include "engine/crypto/zuvore.h"

#include <cstdint>
#include <span>

// The ways combine_blocks can run, each with the result of combine_block block by block,
// so that every one can be checked against the step-by-step keystream.
namespace engine::zuvore_paths {

// Portable: one routine per key length with the key state in registers.
void registers(RotorState& state, std::span<std::uint8_t> data);

// AVX2: sixteen runs of 32 steps side by side, one per byte lane, each from a window carried
// linearly from the last value known to be right; a round keeps the runs up to the first one
// that did not end where the next was taken to start.
bool lanes_available();
// Only when lanes_available(); key lengths other than 2 to 8 take the register path.
void lanes(RotorState& state, std::span<std::uint8_t> data);

}
