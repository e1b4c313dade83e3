/*
 * Runs DES in place over the whole 8-byte blocks of a buffer, with no chaining between blocks. The
 * entry point picks a path by size and processor, and all paths share one key schedule. The
 * bitsliced path here first widens the schedule into masks, then takes 512 bytes at a time: load
 * as rows, transpose to bit planes, run the rounds, transpose back, store.
 */
#include "engine/crypto/des_batch.h"

#include "engine/crypto/internal/des_bitslice_kernel.h"
#include "engine/crypto/des_block_cipher.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr std::size_t lanes = 64;
constexpr std::size_t group_bytes = lanes * 8;

using WordKeys = std::array<std::uint64_t, 16 * 48>;

// Decryption is the same cipher with the subkeys reversed, so the order is settled here and the
// kernel needs no direction: for Decrypt, masks 0 to 47 come from round 15.
WordKeys word_round_keys(const DesKeySchedule& key, DesDirection direction)
{
    WordKeys masks {};
    for (int round = 0; round < 16; ++round) {
        int used = direction == DesDirection::Encrypt ? round : 15 - round;
        for (int bit = 0; bit < 48; ++bit)
            masks[48 * round + bit] = key.subkey_bit(used, bit + 1) ? ~std::uint64_t { 0 } : 0;
    }
    return masks;
}

// The swap presumes a little-endian host; it puts the block's first bit at bit 63, where the
// kernel expects it.
std::uint64_t load_big_endian(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    return __builtin_bswap64(value);
}

void store_big_endian(std::uint64_t value, std::uint8_t* bytes)
{
    value = __builtin_bswap64(value);
    std::memcpy(bytes, &value, 8);
}

void crypt_group(std::uint8_t* group, const WordKeys& keys)
{
    std::uint64_t rows[64];
    for (std::size_t row = 0; row < 64; ++row)
        rows[row] = load_big_endian(group + 8 * row);
    des_bitslice::transpose64(rows);
    des_bitslice::crypt_planes(rows, keys.data());
    // The transposition is its own inverse, so the same call turns planes back into blocks.
    des_bitslice::transpose64(rows);
    for (std::size_t row = 0; row < 64; ++row)
        store_big_endian(rows[row], group + 8 * row);
}

}

namespace des_batch_paths {

void single_blocks(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction)
{
    for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
        if (direction == DesDirection::Encrypt)
            des_encrypt_block(key, data.data() + at, data.data() + at);
        else
            des_decrypt_block(key, data.data() + at, data.data() + at);
    }
}

void bitsliced64(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction)
{
    const WordKeys keys = word_round_keys(key, direction);
    // Rounds down to whole blocks: 523 bytes give 520, that is one full group, one padded block
    // and 3 bytes left alone.
    std::size_t whole = data.size() / 8 * 8;
    std::size_t at = 0;
    for (; at + group_bytes <= whole; at += group_bytes)
        crypt_group(data.data() + at, keys);
    if (at < whole) {
        // The last blocks travel in a group of their own, padded with unused lanes.
        std::uint8_t group[group_bytes] = {};
        std::memcpy(group, data.data() + at, whole - at);
        crypt_group(group, keys);
        std::memcpy(data.data() + at, group, whole - at);
    }
}

}

void des_crypt_blocks(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction)
{
    // Below 16 bytes there is at most one whole block, too little to repay a 64-lane pass.
    if (data.size() < 16) {
        des_batch_paths::single_blocks(key, data, direction);
        return;
    }
    if (des_batch_paths::avx2_available())
        des_batch_paths::bitsliced256(key, data, direction);
    else
        des_batch_paths::bitsliced64(key, data, direction);
}

}
