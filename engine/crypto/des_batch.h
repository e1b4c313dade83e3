#pragma once

#include "engine/crypto/des_key_schedule.h"

#include <cstdint>
#include <span>

// Many independent 8-byte blocks at once (electronic codebook), bitsliced:
// 64 blocks per pass in 64-bit words, 256 with AVX2 where the processor has it.
namespace engine {

enum class DesDirection { Encrypt, Decrypt };

// Each 8-byte block of data in place; a trailing piece shorter than 8 bytes is left as it is.
void des_crypt_blocks(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction);

// The individual paths, so that each can be checked against the single-block cipher.
namespace des_batch_paths {

void single_blocks(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction);
void bitsliced64(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction);
bool avx2_available();
// Only when avx2_available().
void bitsliced256(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction);

}

}
