/*
 * Provides the 256-block DES path and the processor check that guards it. A 32-byte vector carries
 * four 64-bit lanes, so one pass of the shared kernel handles four 64-block groups together. The
 * kernel is included inside the AVX2 region so that its templates are generated with those
 * instructions, while the standard headers stay outside it. On other processors the check reports
 * false and the wide path hands over to the 64-lane one.
 */
#include "engine/crypto/des_batch.h"

#include "engine/crypto/internal/des_tables.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)

#include <immintrin.h>

// Everything below is built for AVX2 and only entered after the processor check.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "engine/crypto/internal/des_bitslice_kernel.h"

namespace engine {

namespace {

using Lanes = unsigned long long __attribute__((vector_size(32)));

constexpr std::size_t group_bytes = 256 * 8;

// Each 64-bit lane byte-swapped, so that the first byte of a block is its most significant.
inline Lanes load_rows(const std::uint8_t* bytes, __m256i swap)
{
    // The unaligned load lets the caller's data start at any address.
    __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    return reinterpret_cast<Lanes>(_mm256_shuffle_epi8(raw, swap));
}

// Reversing bytes twice restores them, so the mask used for loading serves for storing too.
inline void store_rows(Lanes rows, std::uint8_t* bytes, __m256i swap)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes),
                        _mm256_shuffle_epi8(reinterpret_cast<__m256i>(rows), swap));
}

// Row r holds blocks 4r to 4r + 3, one per 64-bit lane; each lane is its own 64-block group.
void crypt_group(std::uint8_t* group, const Lanes* keys)
{
    // The shuffle works within each 16-byte half, hence indices 0 to 15 given twice.
    const __m256i swap = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                          7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    Lanes rows[64];
    // Block 5, bytes 40 to 47, lands in row 1, lane 1, and becomes bit 1 of that lane in every
    // plane.
    for (int row = 0; row < 64; ++row)
        rows[row] = load_rows(group + 32 * row, swap);
    des_bitslice::transpose64(rows);
    des_bitslice::crypt_planes(rows, keys);
    des_bitslice::transpose64(rows);
    for (int row = 0; row < 64; ++row)
        store_rows(rows[row], group + 32 * row, swap);
}

}

namespace des_batch_paths {

bool avx2_available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void bitsliced256(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction)
{
    alignas(32) Lanes keys[16 * 48];
    for (int round = 0; round < 16; ++round) {
        int used = direction == DesDirection::Encrypt ? round : 15 - round;
        for (int bit = 0; bit < 48; ++bit) {
            unsigned long long mask = key.subkey_bit(used, bit + 1) ? ~0ull : 0ull;
            // All four lanes get the same mask, since every block uses the same key.
            keys[48 * round + bit] = Lanes { mask, mask, mask, mask };
        }
    }
    std::size_t whole = data.size() / 8 * 8;
    std::size_t at = 0;
    for (; at + group_bytes <= whole; at += group_bytes)
        crypt_group(data.data() + at, keys);
    // With 3000 bytes, one group takes 2048 and the other 952 (119 blocks) go through a
    // zero-filled copy. Only those 952 are copied back, so nothing past the data is written.
    if (at < whole) {
        alignas(32) std::uint8_t group[group_bytes] = {};
        std::memcpy(group, data.data() + at, whole - at);
        crypt_group(group, keys);
        std::memcpy(data.data() + at, group, whole - at);
    }
}

}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace engine::des_batch_paths {

bool avx2_available()
{
    return false;
}

void bitsliced256(const DesKeySchedule& key, std::span<std::uint8_t> data, DesDirection direction)
{
    bitsliced64(key, data, direction);
}

}

#endif
