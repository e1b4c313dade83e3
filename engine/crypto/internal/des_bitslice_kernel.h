#pragma once

#include "engine/crypto/internal/des_sbox_circuits.h"
#include "engine/crypto/internal/des_tables.h"

#include <array>
#include <cstdint>

// DES over bit planes: plane p holds bit p (of the big-endian 64-bit block) of
// every lane, so that the permutations cost nothing and the S-boxes run as
// gate networks on all lanes at once. Shared by the portable and the vector
// path; each includes it under its own code generation options.
namespace engine::des_bitslice {
namespace {

// Where S-box output bit q (1 to 32, before P) lands in the Feistel output.
constexpr std::array<std::uint8_t, 32> build_output_targets()
{
    std::array<std::uint8_t, 32> targets {};
    for (int bit = 0; bit < 32; ++bit)
        targets[des_tables::permutation[bit] - 1] = static_cast<std::uint8_t>(bit);
    return targets;
}

constexpr std::array<std::uint8_t, 32> output_targets = build_output_targets();

// Rows become planes and back: afterwards rows[p] bit r is the former rows[r] bit p, in every lane.
template<typename V>
inline void transpose64(V* rows)
{
    std::uint64_t mask = 0x00000000FFFFFFFFull;
    for (int width = 32; width != 0; width >>= 1, mask ^= mask << width)
        for (int k = 0; k < 64; k = (k + width + 1) & ~width) {
            V swap = ((rows[k] >> width) ^ rows[k + width]) & mask;
            rows[k + width] ^= swap;
            rows[k] ^= swap << width;
        }
}

template<int box, typename V>
inline void substitute(const V* right, V* left, const V* round_key)
{
    constexpr int first = 6 * box;
    constexpr auto& e = des_tables::expansion;
    V a1 = right[e[first] - 1] ^ round_key[first];
    V a2 = right[e[first + 1] - 1] ^ round_key[first + 1];
    V a3 = right[e[first + 2] - 1] ^ round_key[first + 2];
    V a4 = right[e[first + 3] - 1] ^ round_key[first + 3];
    V a5 = right[e[first + 4] - 1] ^ round_key[first + 4];
    V a6 = right[e[first + 5] - 1] ^ round_key[first + 5];
    V& o1 = left[output_targets[4 * box]];
    V& o2 = left[output_targets[4 * box + 1]];
    V& o3 = left[output_targets[4 * box + 2]];
    V& o4 = left[output_targets[4 * box + 3]];
    if constexpr (box == 0)
        s1(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 1)
        s2(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 2)
        s3(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 3)
        s4(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 4)
        s5(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 5)
        s6(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else if constexpr (box == 6)
        s7(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
    else
        s8(a1, a2, a3, a4, a5, a6, o1, o2, o3, o4);
}

// The 16 rounds on 64 planes in place. round_keys holds 16 x 48 masks (all
// ones for a set subkey bit) in the order the rounds use them.
template<typename V>
inline void crypt_planes(V* planes, const V* round_keys)
{
    V halves[2][32];
    for (int bit = 0; bit < 32; ++bit) {
        halves[0][bit] = planes[64 - des_tables::initial_permutation[bit]];
        halves[1][bit] = planes[64 - des_tables::initial_permutation[32 + bit]];
    }
    for (int round = 0; round < 16; ++round) {
        V* left = halves[round & 1];
        const V* right = halves[(round & 1) ^ 1];
        const V* key = round_keys + 48 * round;
        substitute<0>(right, left, key);
        substitute<1>(right, left, key);
        substitute<2>(right, left, key);
        substitute<3>(right, left, key);
        substitute<4>(right, left, key);
        substitute<5>(right, left, key);
        substitute<6>(right, left, key);
        substitute<7>(right, left, key);
    }
    // After the last round halves[1] is R16 and halves[0] is L16; the output is R16 L16.
    for (int bit = 0; bit < 64; ++bit) {
        int from = des_tables::final_permutation[bit] - 1;
        planes[63 - bit] = from < 32 ? halves[1][from] : halves[0][from - 32];
    }
}

}
}
