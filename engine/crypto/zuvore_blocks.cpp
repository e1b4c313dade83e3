#include "engine/crypto/internal/zuvore_paths.h"

#include <utility>

// The keystream with the key state in registers: one routine per key length,
// every step of a run unrolled with its key positions known when compiled.
namespace engine {

namespace {

#define ZUVORE_INLINE inline __attribute__((always_inline))

using Keys = std::uint8_t[8];

// a + b modulo 256, 0 becoming 1. A branch that is almost never taken (its
// target kept out of line) keeps the fix-up off the chain of dependent
// additions, where a conditional move would triple its length.
ZUVORE_INLINE std::uint8_t fixed_sum(std::uint8_t a, std::uint8_t b)
{
#if defined(__x86_64__)
    asm("addb %1, %0\n\t"
        "jz 2f\n"
        "1:\n\t"
        ".pushsection .text.unlikely,\"ax\",@progbits\n"
        "2:\n\t"
        "movb $1, %0\n\t"
        "jmp 1b\n\t"
        ".popsection"
        : "+q"(a)
        : "q"(b)
        : "cc");
    return a;
#else
    std::uint8_t sum = static_cast<std::uint8_t>(a + b);
    return sum == 0 ? 1 : sum;
#endif
}

// Step s of a run that starts at key index I, for key length L.
template<int L, int I, int S>
ZUVORE_INLINE void run_step(Keys& key, std::uint8_t* column)
{
    constexpr int i = (I + S) % L;
    constexpr int next = (i + 1) % L;
    if constexpr (S < 4)
        column[32 * S] ^= static_cast<std::uint8_t>(key[i] ^ ((key[0] * i) & 0xFF));
    if constexpr (L == 1) {
        // The compiler follows the doubling itself; after a fix-up the value is a known power of two.
        std::uint8_t doubled = static_cast<std::uint8_t>(key[0] + key[0]);
        if (__builtin_expect(doubled == 0, 0))
            doubled = 1;
        key[0] = doubled;
    } else {
        key[i] = fixed_sum(key[i], key[next]);
    }
}

template<int L, int I, int... S>
ZUVORE_INLINE void run_steps(Keys& key, std::uint8_t* column, std::integer_sequence<int, S...>)
{
    (run_step<L, I, S>(key, column), ...);
}

template<int L, int I>
ZUVORE_INLINE void run(Keys& key, std::uint8_t* column)
{
    run_steps<L, I>(key, column, std::make_integer_sequence<int, 32> {});
}

// One run from the index in hand; returns the index the next run starts at.
template<int L, int... I>
ZUVORE_INLINE int run_from(int index, Keys& key, std::uint8_t* column, std::integer_sequence<int, I...>)
{
    int following = 0;
    static_cast<void>(((index == I ? (run<L, I>(key, column), following = (I + 32) % L, true) : false) || ...));
    return following;
}

template<int L>
void combine_blocks_of_length(RotorState& state, std::uint8_t* data, std::size_t blocks)
{
    Keys key;
    for (int i = 0; i < 8; ++i)
        key[i] = state.rotor_key[i];
    int index = static_cast<int>(state.rotor_index);
    for (std::size_t block = 0; block < blocks; ++block) {
        std::uint8_t* bytes = data + block * zuvore_block_size;
        for (int column = 0; column < 32; ++column)
            index = run_from<L>(index, key, bytes + column, std::make_integer_sequence<int, L> {});
    }
    for (int i = 0; i < 8; ++i)
        state.rotor_key[i] = static_cast<std::uint8_t>(key[i]);
    state.rotor_index = static_cast<std::size_t>(index);
}

}

void zuvore_paths::registers(RotorState& state, std::span<std::uint8_t> data)
{
    std::size_t blocks = data.size() / zuvore_block_size;
    switch (state.rotor_length) {
    case 1: combine_blocks_of_length<1>(state, data.data(), blocks); break;
    case 2: combine_blocks_of_length<2>(state, data.data(), blocks); break;
    case 3: combine_blocks_of_length<3>(state, data.data(), blocks); break;
    case 4: combine_blocks_of_length<4>(state, data.data(), blocks); break;
    case 5: combine_blocks_of_length<5>(state, data.data(), blocks); break;
    case 6: combine_blocks_of_length<6>(state, data.data(), blocks); break;
    case 7: combine_blocks_of_length<7>(state, data.data(), blocks); break;
    case 8: combine_blocks_of_length<8>(state, data.data(), blocks); break;
    default: break;
    }
}

// A one-byte key doubles by itself, which the register path follows without any restart.
void combine_blocks(RotorState& state, std::span<std::uint8_t> data)
{
    if (state.rotor_length >= 2 && zuvore_paths::lanes_available())
        zuvore_paths::lanes(state, data);
    else
        zuvore_paths::registers(state, data);
}

}
