/*
 * Computes DES one block at a time from tables built at compile time. A block is loaded as a
 * big-endian 64-bit number, permuted, split into halves for 16 rounds, rejoined, permuted again
 * and stored. The byte-indexed tables replace bit-by-bit permutation, and the combined S-box
 * tables make a round eight lookups. Both directions share this path and differ only in the order
 * of the subkeys.
 */
#include "engine/crypto/des_block_cipher.h"

#include "engine/crypto/internal/des_tables.h"

#include <array>
#include <bit>

namespace engine {

namespace {

using ByteTables = std::array<std::array<std::uint64_t, 256>, 8>;

// One table per input byte: the output bits that byte's set bits move to.
constexpr ByteTables build_permutation_tables(const std::array<std::uint8_t, 64>& table)
{
    ByteTables tables {};
    for (int out = 0; out < 64; ++out) {
        // Table entries count bits from 1 at the most significant end: an entry of 58 gives in =
        // 57, which is byte 7, mask 0x40.
        int in = table[out] - 1;
        for (int value = 0; value < 256; ++value)
            if (value & (0x80 >> (in % 8)))
                tables[in / 8][value] |= std::uint64_t { 1 } << (63 - out);
    }
    return tables;
}

constexpr ByteTables initial_tables = build_permutation_tables(des_tables::initial_permutation);
constexpr ByteTables final_tables = build_permutation_tables(des_tables::final_permutation);

// S-box and permutation P together: one 32-bit contribution per 6-bit group value.
using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr SpTables build_sp_tables()
{
    SpTables tables {};
    for (int box = 0; box < 8; ++box)
        for (int value = 0; value < 64; ++value) {
            // The outer two bits of the group choose the row and the middle four the column: 37
            // (100101) gives row 3, column 2.
            int row = ((value >> 4) & 2) | (value & 1);
            int column = (value >> 1) & 0xF;
            // Box 0 fills the top four bits and box 7 the lowest, the order in which P numbers its
            // input.
            std::uint32_t s_output = std::uint32_t { des_tables::s_boxes[box][row][column] } << (28 - 4 * box);
            std::uint32_t permuted = 0;
            for (int bit = 0; bit < 32; ++bit)
                if (s_output & (0x80000000u >> (des_tables::permutation[bit] - 1)))
                    permuted |= 0x80000000u >> bit;
            tables[box][value] = permuted;
        }
    return tables;
}

constexpr SpTables sp_tables = build_sp_tables();

// Each output bit depends on a single input byte, so the eight partial results never overlap and
// OR joins them.
std::uint64_t permute(const ByteTables& tables, std::uint64_t value)
{
    std::uint64_t result = 0;
    for (int byte = 0; byte < 8; ++byte)
        result |= tables[byte][(value >> (56 - 8 * byte)) & 0xFF];
    return result;
}

std::uint32_t feistel(std::uint32_t right, const std::array<std::uint8_t, 8>& subkey)
{
    std::uint32_t result = 0;
    for (int box = 0; box < 8; ++box) {
        // Expansion: S-box n sees bits 4n to 4n + 5 of the right half, bit 0 being bit 32.
        std::uint32_t group = std::rotr(right, 27 - 4 * box) & 0x3F;
        result ^= sp_tables[box][group ^ subkey[box]];
    }
    return result;
}

// Shifting bytes in gives the same value whatever the host's byte order.
std::uint64_t load_block(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void store_block(std::uint64_t value, std::uint8_t* bytes)
{
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

void crypt_block(const DesKeySchedule& key, const std::uint8_t* in, std::uint8_t* out, bool encrypt)
{
    // The input is read completely before anything is written, which is what allows in and out to
    // be the same bytes.
    std::uint64_t block = permute(initial_tables, load_block(in));
    std::uint32_t left = static_cast<std::uint32_t>(block >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(block);
    for (int round = 0; round < 16; ++round) {
        std::uint32_t next = left ^ feistel(right, key.subkeys[encrypt ? round : 15 - round]);
        left = right;
        right = next;
    }
    // The halves are joined right first, undoing the swap of the last round; without this, running
    // the subkeys backwards would not invert the cipher.
    std::uint64_t preoutput = (std::uint64_t { right } << 32) | left;
    store_block(permute(final_tables, preoutput), out);
}

}

void des_encrypt_block(const DesKeySchedule& key, const std::uint8_t* in, std::uint8_t* out)
{
    crypt_block(key, in, out, true);
}

void des_decrypt_block(const DesKeySchedule& key, const std::uint8_t* in, std::uint8_t* out)
{
    crypt_block(key, in, out, false);
}

// The schedule is rebuilt on every call, so for several blocks under one key it is cheaper to
// build it once and use the functions above.
void des_block(const std::uint8_t* in, std::uint8_t* out, std::string_view key_text, bool encrypt)
{
    crypt_block(des_set_key(key_text), in, out, encrypt);
}

}
