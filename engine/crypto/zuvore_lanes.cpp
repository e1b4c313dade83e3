#include "engine/crypto/internal/zuvore_paths.h"

#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__)

#include <immintrin.h>

// Built for AVX2 (three-operand forms of the 16-byte instructions); only entered after the
// processor check.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace engine::zuvore_paths {

namespace {

// Write x_t for the value step t writes into the key. Then x_t = x_(t-L) + x_(t-L+1) modulo
// 256, a sum of 0 becoming 1, and step t's keystream byte is x_(t-L) XOR (x_(t-k) * k) for its
// key index k (key 0 was last written k steps before). Sixteen runs of 32 steps go side by
// side, one per byte lane, each starting from a window of L values carried linearly from the
// last value known to be right, each taking its own fix-ups. A run is right when the run before
// it is and ended with the window it was started from; the next round starts after the last
// right one.
constexpr int lanes = 16;
constexpr int run_steps = 32;
constexpr int runs_per_block = 32;
// Rows kept per run for its keystream bytes: x from 32g - L to 32g + 2.
template<int L>
constexpr int kept_rows = L + 3;
// Columns of the row store: one block of runs, and room for a round that reaches past it.
constexpr int columns = runs_per_block + lanes;

// The starting windows of the 16 runs of a round, as sums of table entries picked by the
// nibbles of the window before the round: entry [j][n][p] holds, lane by lane, what n (low
// nibble) or 16n (high nibble) in window value j adds to value p of that lane's window.
// Entries have 8 rows (L of them used), so that nibble n's entry is n * 128 bytes in.
constexpr int jump_rows = 8;

template<int L>
struct Jumps {
    alignas(64) std::uint8_t low[L][16][jump_rows][lanes];
    alignas(64) std::uint8_t high[L][16][jump_rows][lanes];
};

template<int L>
const Jumps<L>& jumps()
{
    static const Jumps<L> table = [] {
        Jumps<L> made {};
        for (int j = 0; j < L; ++j) {
            // x[q] is x_(q - L): the window before the round is x[0 .. L-1].
            std::array<std::uint8_t, run_steps * lanes + L> x {};
            x[j] = 1;
            for (int t = 0; t + L < static_cast<int>(x.size()); ++t)
                x[t + L] = static_cast<std::uint8_t>(x[t] + x[t + 1]);
            for (int lane = 0; lane < lanes; ++lane)
                for (int p = 0; p < L; ++p) {
                    std::uint8_t share = x[run_steps * lane + p];
                    for (int n = 0; n < 16; ++n) {
                        made.low[j][n][p][lane] = static_cast<std::uint8_t>(share * n);
                        made.high[j][n][p][lane] = static_cast<std::uint8_t>(share * 16 * n);
                    }
                }
        }
        return made;
    }();
    return table;
}

// How the keystream bytes of a block's runs are put together. A run whose first step has key
// index f takes key 0 as last written before the run (x at row L - f of its kept rows) for its
// rows r with f + r < L, and as written in the run (row 2L - f) for the others; the multiplier
// is (f + r) mod L. Masks and multipliers by the key index of the block's first step and half.
template<int L>
struct RunPhases {
    alignas(16) std::uint8_t phase[L][2][L][lanes];      // 0xFF where f == that value
    alignas(16) std::uint8_t written_in_run[L][2][4][lanes];
    alignas(16) std::uint8_t even[L][2][4][lanes];      // the multiplier in the even bytes
    alignas(16) std::uint8_t odd[L][2][4][lanes];       // and in the odd ones
};

template<int L>
const RunPhases<L>& run_phases()
{
    static const RunPhases<L> table = [] {
        RunPhases<L> made {};
        for (int first = 0; first < L; ++first)
            for (int half = 0; half < 2; ++half)
                for (int lane = 0; lane < lanes; ++lane) {
                    int f = (first + run_steps * (lanes * half + lane)) % L;
                    made.phase[first][half][f][lane] = 0xFF;
                    for (int row = 0; row < 4; ++row) {
                        auto multiplier = static_cast<std::uint8_t>((f + row) % L);
                        made.written_in_run[first][half][row][lane] = f + row >= L ? 0xFF : 0;
                        made.even[first][half][row][lane] = lane % 2 == 0 ? multiplier : 0;
                        made.odd[first][half][row][lane] = lane % 2 == 1 ? multiplier : 0;
                    }
                }
        return made;
    }();
    return table;
}

inline __m128i load(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline void store(std::uint8_t* at, __m128i value)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

// The window values after each run of a round: value p of run k at [p][k]. A round reads the
// window before it from the one before, in the lane of the last right run.
template<int L>
struct Tails {
    alignas(16) std::uint8_t value[L][lanes];
};

// f(0) to f(N - 1), unrolled when compiled, so that arrays indexed by it stay in registers.
template<int N, typename F>
inline __attribute__((always_inline)) void unrolled(F f)
{
    [&]<int... I>(std::integer_sequence<int, I...>) { (f(std::integral_constant<int, I> {}), ...); }(std::make_integer_sequence<int, N> {});
}

// Sixteen runs from the window in lane `from` of `tails`, which then holds their own ends; their
// kept rows go to `rows` at `column`. Returns how many of them are right.
// v[B] + ... + v[E - 1], added as a tree so that the sum waits on few additions in a row.
template<int B, int E>
inline __attribute__((always_inline)) __m256i tree_sum(const __m256i* v)
{
    if constexpr (E - B == 1) {
        return v[B];
    } else {
        constexpr int middle = (B + E) / 2;
        return _mm256_add_epi8(tree_sum<B, middle>(v), tree_sum<middle, E>(v));
    }
}

// Sixteen runs from the window in lane `from` of `tails`, which then holds their own ends; their
// kept rows go to `rows` at `column`. Returns how many of them are right.
template<int L>
inline int run_round(Tails<L>& tails, int from, std::uint8_t (*rows)[columns + lanes], int column)
{
    const Jumps<L>& table = jumps<L>();
    constexpr int entry = jump_rows * lanes;
    __m128i x[L + run_steps];
    if constexpr (L >= 5) {
        // One 32-byte load takes two rows of an entry, so the starting windows cost half the
        // loads; the shorter keys have too few rows to gain by it.
        constexpr int pairs = (L + 1) / 2;
        __m256i shares[pairs][L];
        unrolled<L>([&](auto j) {
            unsigned value = tails.value[j][from];
            const std::uint8_t* low = &table.low[j][0][0][0] + ((value << 7) & (15 * entry));
            const std::uint8_t* high = &table.high[j][0][0][0] + ((value << 3) & (15 * entry));
            unrolled<pairs>([&](auto q) {
                shares[q][j] = _mm256_add_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(low) + q),
                                               _mm256_load_si256(reinterpret_cast<const __m256i*>(high) + q));
            });
        });
        unrolled<pairs>([&](auto q) {
            __m256i both = tree_sum<0, L>(shares[q]);
            x[2 * q] = _mm256_castsi256_si128(both);
            if constexpr (2 * q + 1 < L)
                x[2 * q + 1] = _mm256_extracti128_si256(both, 1);
        });
    } else {
        unrolled<L>([&](auto p) { x[p] = _mm_setzero_si128(); });
        unrolled<L>([&](auto j) {
            unsigned value = tails.value[j][from];
            const std::uint8_t* low = &table.low[j][0][0][0] + ((value << 7) & (15 * entry));
            const std::uint8_t* high = &table.high[j][0][0][0] + ((value << 3) & (15 * entry));
            unrolled<L>([&](auto p) { x[p] = _mm_add_epi8(x[p], _mm_add_epi8(load(low + lanes * p), load(high + lanes * p))); });
        });
    }
    const __m128i one = _mm_set1_epi8(1);
    unrolled<run_steps>([&](auto s) { x[s + L] = _mm_max_epu8(_mm_add_epi8(x[s], x[s + 1]), one); });
    unrolled<kept_rows<L>>([&](auto row) { store(rows[row] + column, x[row]); });
    unrolled<L>([&](auto p) { store(tails.value[p], x[run_steps + p]); });
    // A run is right when the one before it is and ended where it was taken to start.
    __m128i same = _mm_set1_epi8(-1);
    unrolled<L>([&](auto p) {
        same = _mm_and_si128(same, _mm_cmpeq_epi8(x[run_steps + p], _mm_srli_si128(x[p], 1)));
    });
    unsigned differs = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0x7FFFu;
    return differs == 0 ? lanes : __builtin_ctz(differs) + 1;
}

// Keystream bytes of a block's 32 runs, rows 0 to 3, into the data; `first` is the key
// index of the block's first step.
template<int L>
inline void emit_block(const std::uint8_t (*rows)[columns + lanes], int first, std::uint8_t* block)
{
    const RunPhases<L>& table = run_phases<L>();
    const __m128i low_bytes = _mm_set1_epi16(0x00FF);
    for (int half = 0; half < 2; ++half) {
        int column = lanes * half;
        auto masks = table.phase[first][half];
        __m128i before_run = load(rows[L] + column);
        for (int f = 1; f < L; ++f)
            before_run = _mm_blendv_epi8(before_run, load(rows[L - f] + column), load(masks[f]));
        __m128i in_run = load(rows[L + 1] + column);
        if constexpr (L >= 2)
            in_run = _mm_blendv_epi8(in_run, load(rows[L + 2] + column), load(masks[L - 2]));
        for (int row = 0; row < 4; ++row) {
            __m128i key0 = _mm_blendv_epi8(before_run, in_run, load(table.written_in_run[first][half][row]));
            __m128i products_even = _mm_maddubs_epi16(key0, load(table.even[first][half][row]));
            __m128i products_odd = _mm_maddubs_epi16(key0, load(table.odd[first][half][row]));
            __m128i scaled = _mm_or_si128(_mm_and_si128(products_even, low_bytes), _mm_slli_epi16(products_odd, 8));
            std::uint8_t* at = block + run_steps * row + column;
            store(at, _mm_xor_si128(load(at), _mm_xor_si128(load(rows[row] + column), scaled)));
        }
    }
}

template<int L>
void combine(RotorState& state, std::uint8_t* data, std::size_t blocks)
{
    if (blocks == 0)
        return;
    int first = static_cast<int>(state.rotor_index);
    Tails<L> tails;                        // the window before the first run not yet right, in lane `from`
    int from = 0;
    for (int q = 0; q < L; ++q)
        tails.value[q][0] = state.rotor_key[static_cast<std::size_t>((first + q) % L)];
    std::uint8_t end_window[L] {};         // x before the end of the data
    alignas(16) std::uint8_t rows[kept_rows<L>][columns + lanes] {};
    int column = 0;                        // first run of the block in hand not yet right
    for (std::size_t block = 0; block < blocks; ++block) {
        while (column < runs_per_block) {
            int right = run_round<L>(tails, from, rows, column);
            from = right - 1;
            // Rounds reach past the data only into runs that are thrown away, so the key
            // state handed back is the window at the end of the last block.
            int to_block_end = runs_per_block - column;
            if (block + 1 == blocks && to_block_end <= right)
                for (int p = 0; p < L; ++p)
                    end_window[p] = tails.value[p][to_block_end - 1];
            column += right;
        }
        emit_block<L>(rows, first, data + block * zuvore_block_size);
        for (int row = 0; row < kept_rows<L>; ++row)
            std::memcpy(rows[row], rows[row] + runs_per_block, lanes);
        column -= runs_per_block;
        first = (first + run_steps * runs_per_block) % L;
    }
    for (int q = 0; q < L; ++q)
        state.rotor_key[static_cast<std::size_t>((first + q) % L)] = end_window[q];
    state.rotor_index = static_cast<std::size_t>(first);
}

}

bool lanes_available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void lanes(RotorState& state, std::span<std::uint8_t> data)
{
    std::size_t blocks = data.size() / zuvore_block_size;
    switch (state.rotor_length) {
    case 2: combine<2>(state, data.data(), blocks); break;
    case 3: combine<3>(state, data.data(), blocks); break;
    case 4: combine<4>(state, data.data(), blocks); break;
    case 5: combine<5>(state, data.data(), blocks); break;
    case 6: combine<6>(state, data.data(), blocks); break;
    case 7: combine<7>(state, data.data(), blocks); break;
    case 8: combine<8>(state, data.data(), blocks); break;
    default: registers(state, data); break;
    }
}

}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#else

namespace engine::zuvore_paths {

bool lanes_available()
{
    return false;
}

void lanes(RotorState& state, std::span<std::uint8_t> data)
{
    registers(state, data);
}

}

#endif
