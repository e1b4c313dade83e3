#include "engine/crypto/crc16.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

using SlicingTables = std::array<CrcTable, 8>;

// Table k advances a byte through k further zero bytes.
constexpr SlicingTables build_slicing_tables()
{
    SlicingTables tables {};
    tables[0] = crc_table;
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i) {
            std::uint16_t previous = tables[k - 1][i];
            tables[k][i] = static_cast<std::uint16_t>((previous >> 8) ^ crc_table[previous & 0xFF]);
        }
    return tables;
}

constexpr SlicingTables slicing_tables = build_slicing_tables();

std::uint64_t load_le64(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    return value;
}

// Buffers below this size are not worth setting up the folding registers for.
constexpr std::size_t carryless_minimum = 128;

#if defined(__x86_64__)

// x^n modulo the CRC polynomial x^16 + x^15 + x^2 + 1, in normal bit order.
constexpr std::uint32_t x_power_mod(unsigned n)
{
    std::uint32_t value = 1;
    for (unsigned i = 0; i < n; ++i) {
        value <<= 1;
        if (value & 0x10000)
            value ^= 0x18005;
    }
    return value;
}

// A polynomial of degree below 64 as the processor sees reflected data: degree d at bit 63 - d.
constexpr std::uint64_t reflected64(std::uint32_t polynomial)
{
    std::uint64_t value = 0;
    for (int degree = 0; degree < 32; ++degree)
        if (polynomial & (1u << degree))
            value |= std::uint64_t { 1 } << (63 - degree);
    return value;
}

// The reflected product carries one factor x too few, hence n - 1.
constexpr std::uint64_t fold_constant(unsigned distance)
{
    return reflected64(x_power_mod(distance - 1));
}

// Low lane multiplies the register's first (higher-degree) half, high lane the second.
// Worked out when compiling: at run time they would cost more than folding a few kilobytes.
template<unsigned distance>
__attribute__((target("pclmul,sse4.1"))) __m128i fold_constants()
{
    constexpr std::uint64_t first = fold_constant(distance);
    constexpr std::uint64_t second = fold_constant(distance + 64);
    return _mm_set_epi64x(static_cast<long long>(first), static_cast<long long>(second));
}

__attribute__((target("pclmul,sse4.1"))) __m128i fold(__m128i value, __m128i constants, __m128i next)
{
    __m128i first = _mm_clmulepi64_si128(value, constants, 0x00);
    __m128i second = _mm_clmulepi64_si128(value, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(first, second), next);
}

__attribute__((target("pclmul,sse4.1"))) __m128i load128(const std::uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

#endif

}

namespace crc_paths {

std::uint16_t bytewise(std::uint16_t running_crc, std::span<const std::uint8_t> bytes)
{
    for (std::uint8_t byte : bytes)
        running_crc = static_cast<std::uint16_t>(crc_table[(running_crc ^ byte) & 0xFF] ^ (running_crc >> 8));
    return running_crc;
}

std::uint16_t slicing_by_8(std::uint16_t running_crc, std::span<const std::uint8_t> bytes)
{
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint32_t crc = running_crc;
    const auto& t = slicing_tables;
    while (left >= 8) {
        std::uint64_t word = load_le64(at) ^ crc;
        crc = t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^ t[5][(word >> 16) & 0xFF] ^ t[4][(word >> 24) & 0xFF]
            ^ t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^ t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56];
        at += 8;
        left -= 8;
    }
    return bytewise(static_cast<std::uint16_t>(crc), { at, left });
}

#if defined(__x86_64__)

bool carryless_available()
{
    static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return available;
}

__attribute__((target("pclmul,sse4.1"))) std::uint16_t carryless(std::uint16_t running_crc,
                                                                  std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < carryless_minimum)
        return slicing_by_8(running_crc, bytes);

    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();

    // The running CRC enters as if XORed into the first two data bytes.
    __m128i lane0 = _mm_xor_si128(load128(at), _mm_cvtsi32_si128(running_crc));
    __m128i lane1 = load128(at + 16);
    __m128i lane2 = load128(at + 32);
    __m128i lane3 = load128(at + 48);
    at += 64;
    left -= 64;

    const __m128i by512 = fold_constants<512>();
    while (left >= 64) {
        lane0 = fold(lane0, by512, load128(at));
        lane1 = fold(lane1, by512, load128(at + 16));
        lane2 = fold(lane2, by512, load128(at + 32));
        lane3 = fold(lane3, by512, load128(at + 48));
        at += 64;
        left -= 64;
    }

    const __m128i by128 = fold_constants<128>();
    __m128i folded = fold(lane0, by128, lane1);
    folded = fold(folded, by128, lane2);
    folded = fold(folded, by128, lane3);
    while (left >= 16) {
        folded = fold(folded, by128, load128(at));
        at += 16;
        left -= 16;
    }

    // The folded register is congruent to all data so far; its own CRC finishes the reduction.
    alignas(16) std::uint8_t remainder[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(remainder), folded);
    std::uint16_t crc = slicing_by_8(0, remainder);
    return slicing_by_8(crc, { at, left });
}

#else

bool carryless_available()
{
    return false;
}

std::uint16_t carryless(std::uint16_t running_crc, std::span<const std::uint8_t> bytes)
{
    return slicing_by_8(running_crc, bytes);
}

#endif

}

std::uint16_t crc_update(std::uint16_t running_crc, std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= carryless_minimum && crc_paths::carryless_available())
        return crc_paths::carryless(running_crc, bytes);
    return crc_paths::slicing_by_8(running_crc, bytes);
}

}
