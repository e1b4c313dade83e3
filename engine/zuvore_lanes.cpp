#include "zuvore_paths.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)

#include <immintrin.h>

// Everything below is built for AVX2 (three-operand forms of the 16-byte instructions)
// and only entered after the processor check.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace engine::zuvore_paths {

namespace {

// Write v_t for the value the step t writes into the key: v_t = v_(t-L) + v_(t-L+1), a sum of
// 0 becoming 1. Between such fix-ups the values are linear in the last L of them, so a
// window of L values can be carried any number of steps ahead with one table of sums.
constexpr int rounds = 8;

// Each stretch has a cell of 2, 4 or 8 lanes, its first L lanes in use.
template<int L>
struct Layout {
    static constexpr int cell = L <= 2 ? 2 : L <= 4 ? 4 : 8;
    static constexpr int stretches = 16 / cell;
    static constexpr int stretch_steps = rounds * L;
    static constexpr int group_steps = stretches * stretch_steps;
};

using Words = std::array<std::int16_t, 8>;

// For each window value j, what it adds modulo 256 to the starting windows of stretches
// 1 to P - 1 and to the window after the whole group, cell by cell over 16 words.
template<int L>
struct Jumps {
    std::array<Words, L> low {};
    std::array<Words, L> high {};
};

template<int L>
constexpr Jumps<L> make_jumps()
{
    using Lay = Layout<L>;
    Jumps<L> jumps {};
    for (int j = 0; j < L; ++j) {
        // x[t + L] is the value of step t, x[0 .. L - 1] the window before step 0.
        std::array<std::uint8_t, Lay::group_steps + L> x {};
        x[j] = 1;
        for (int t = 0; t < Lay::group_steps; ++t)
            x[t + L] = static_cast<std::uint8_t>(x[t] + x[t + 1]);
        for (int lane = 0; lane < 16; ++lane) {
            int stretch = lane / Lay::cell + 1, k = lane % Lay::cell;
            std::int16_t share = k < L ? x[stretch * Lay::stretch_steps + k] : 0;
            (lane < 8 ? jumps.low[j][lane] : jumps.high[j][lane - 8]) = share;
        }
    }
    return jumps;
}

using Bytes16 = std::array<std::int8_t, 16>;

// One round moves every stretch L steps on: lane k takes k + 1, the last lane also k = 1
// (its partner is the new first value).
template<int L>
constexpr Bytes16 make_neighbours(bool wrap)
{
    constexpr int cell = Layout<L>::cell;
    Bytes16 pick {};
    for (int lane = 0; lane < 16; ++lane) {
        int first = lane / cell * cell, k = lane % cell;
        if (k >= L)
            pick[lane] = -128;
        else if (!wrap)
            pick[lane] = static_cast<std::int8_t>(k < L - 1 ? lane + 1 : first);
        else
            pick[lane] = static_cast<std::int8_t>(k < L - 1 ? -128 : first + 1);
    }
    return pick;
}

inline __m128i load(const Bytes16& bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

inline __m128i load(const Words& words)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words.data()));
}

// Low byte of word j in every word.
inline __m128i broadcast_word(__m128i words, int j)
{
    char low = static_cast<char>(2 * j);
    char none = static_cast<char>(-128);
    return _mm_shuffle_epi8(words, _mm_setr_epi8(low, none, low, none, low, none, low, none,
                                                 low, none, low, none, low, none, low, none));
}

// The window before a position, as words, from single bytes: each is read back whole
// from the wider store that wrote it.
inline __m128i window_before(const std::uint8_t* position, int length)
{
    std::uint64_t bytes = 0;
    for (int k = 0; k < length; ++k)
        bytes |= std::uint64_t { position[k - length] } << (8 * k);
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), _mm_setzero_si128());
}

template<int L>
constexpr unsigned used_lanes()
{
    unsigned mask = 0;
    for (int lane = 0; lane < 16; ++lane)
        if (lane % Layout<L>::cell < L)
            mask |= 1u << lane;
    return mask;
}

// The low bytes of the first L words.
constexpr Bytes16 make_window_bytes(int length)
{
    Bytes16 pick {};
    for (int b = 0; b < 16; ++b)
        pick[b] = static_cast<std::int8_t>(b < length ? 2 * b : -128);
    return pick;
}

// Two rounds of L values, at bytes 0 and 8, made contiguous.
constexpr Bytes16 make_pair_pick(int length)
{
    Bytes16 pick {};
    for (int b = 0; b < 16; ++b)
        pick[b] = static_cast<std::int8_t>(b < length ? b : b < 2 * length ? b - length + 8 : -128);
    return pick;
}

// The rounds side by side (stretch q in lanes q * cell onwards) in the order of the steps:
// hands each piece to emit(offset in the group, bytes, how many of them count). Pieces come
// in rising order, so a piece's bytes past its count are overwritten by the next one.
template<int L, typename Emit>
inline void in_order(const __m128i (&r)[rounds], Emit emit)
{
    if constexpr (Layout<L>::cell == 2) {
        __m128i t[8], u[8];
        for (int m = 0; m < 4; ++m) {
            t[2 * m] = _mm_unpacklo_epi16(r[2 * m], r[2 * m + 1]);
            t[2 * m + 1] = _mm_unpackhi_epi16(r[2 * m], r[2 * m + 1]);
        }
        for (int h = 0; h < 2; ++h) {
            u[4 * h + 0] = _mm_unpacklo_epi32(t[4 * h + 0], t[4 * h + 2]);
            u[4 * h + 1] = _mm_unpackhi_epi32(t[4 * h + 0], t[4 * h + 2]);
            u[4 * h + 2] = _mm_unpacklo_epi32(t[4 * h + 1], t[4 * h + 3]);
            u[4 * h + 3] = _mm_unpackhi_epi32(t[4 * h + 1], t[4 * h + 3]);
        }
        for (int m = 0; m < 4; ++m) {
            emit(32 * m, _mm_unpacklo_epi64(u[m], u[4 + m]), 16);
            emit(32 * m + 16, _mm_unpackhi_epi64(u[m], u[4 + m]), 16);
        }
    } else if constexpr (Layout<L>::cell == 4) {
        const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
        __m128i o[2][4];
        for (int h = 0; h < 2; ++h) {
            const __m128i* q = r + 4 * h;
            __m128i t0 = _mm_unpacklo_epi32(q[0], q[1]), t1 = _mm_unpackhi_epi32(q[0], q[1]);
            __m128i t2 = _mm_unpacklo_epi32(q[2], q[3]), t3 = _mm_unpackhi_epi32(q[2], q[3]);
            o[h][0] = _mm_unpacklo_epi64(t0, t2);
            o[h][1] = _mm_unpackhi_epi64(t0, t2);
            o[h][2] = _mm_unpacklo_epi64(t1, t3);
            o[h][3] = _mm_unpackhi_epi64(t1, t3);
        }
        for (int stretch = 0; stretch < 4; ++stretch)
            for (int h = 0; h < 2; ++h)
                emit(stretch * 8 * L + h * 4 * L, L == 4 ? o[h][stretch] : _mm_shuffle_epi8(o[h][stretch], compact), 4 * L);
    } else {
        static constexpr Bytes16 pairs = make_pair_pick(L);
        const __m128i pick = load(pairs);
        for (int stretch = 0; stretch < 2; ++stretch)
            for (int m = 0; m < 4; ++m) {
                __m128i two = stretch == 0 ? _mm_unpacklo_epi64(r[2 * m], r[2 * m + 1])
                                           : _mm_unpackhi_epi64(r[2 * m], r[2 * m + 1]);
                emit(stretch * 8 * L + m * 2 * L, L == 8 ? two : _mm_shuffle_epi8(two, pick), 2 * L);
            }
    }
}

template<int L>
inline void store_in_order(const __m128i (&r)[rounds], std::uint8_t* out)
{
    in_order<L>(r, [out](int offset, __m128i bytes, int) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + offset), bytes);
    });
}

// Bit t set where step t of the group has the value 0.
template<int L>
inline unsigned __int128 zeros_in_order(const __m128i (&r)[rounds])
{
    unsigned __int128 zeros = 0;
    in_order<L>(r, [&zeros](int offset, __m128i bytes, int count) {
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        zeros |= static_cast<unsigned __int128>(bits & ((1u << count) - 1)) << offset;
    });
    return zeros;
}

template<int L>
class Keystream {
public:
    using Lay = Layout<L>;

    static __m128i round(__m128i lanes, __m128i neighbour, __m128i wrap)
    {
        return _mm_add_epi8(lanes, _mm_add_epi8(_mm_shuffle_epi8(lanes, neighbour), _mm_shuffle_epi8(lanes, wrap)));
    }

    // The first step after `after` in the group whose value is 0, or -1.
    static int first_zero_after(const __m128i (&steps)[rounds], int after)
    {
        unsigned __int128 zeros = zeros_in_order<L>(steps) >> (after + 1);
        if (zeros == 0)
            return -1;
        auto low = static_cast<std::uint64_t>(zeros);
        int first = low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(zeros >> 64));
        return after + 1 + first;
    }

    // The values from position done onwards, as far as needed to reach `until`.
    // Returns the new position: every value before it is the real one.
    static std::ptrdiff_t generate(std::uint8_t* values, std::ptrdiff_t done, std::ptrdiff_t until, __m128i& window)
    {
        static constexpr Jumps<L> jumps = make_jumps<L>();
        static constexpr Bytes16 neighbours = make_neighbours<L>(false);
        static constexpr Bytes16 wraps = make_neighbours<L>(true);
        const __m128i neighbour = load(neighbours);
        const __m128i wrap = load(wraps);
        const __m128i low_bytes = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -128, -128, -128, -128, -128, -128, -128, -128);
        const __m128i high_bytes = _mm_setr_epi8(-128, -128, -128, -128, -128, -128, -128, -128, 0, 2, 4, 6, 8, 10, 12, 14);
        constexpr unsigned used_mask = used_lanes<L>();
        static constexpr Bytes16 window_bytes = make_window_bytes(L);
        const __m128i first_cell = load(window_bytes);

        while (done < until) {
            __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
#pragma GCC unroll 8
            for (int j = 0; j < L; ++j) {
                __m128i value = broadcast_word(window, j);
                low = _mm_add_epi16(low, _mm_mullo_epi16(value, load(jumps.low[j])));
                high = _mm_add_epi16(high, _mm_mullo_epi16(value, load(jumps.high[j])));
            }
            __m128i later = _mm_or_si128(_mm_shuffle_epi8(low, low_bytes), _mm_shuffle_epi8(high, high_bytes));
            __m128i lanes = _mm_or_si128(_mm_slli_si128(later, Lay::cell), _mm_shuffle_epi8(window, first_cell));
            __m128i next = _mm_srli_si128(high, 2 * (8 - Lay::cell));

            __m128i steps[rounds];
            __m128i smallest = _mm_set1_epi8(-1);
#pragma GCC unroll 16
            for (int at = 0; at < rounds; ++at) {
                lanes = round(lanes, neighbour, wrap);
                steps[at] = lanes;
                smallest = _mm_min_epu8(smallest, lanes);
            }
            std::uint8_t* out = values + done;
            store_in_order<L>(steps, out);

            unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(smallest, _mm_setzero_si128()))) & used_mask;
            if (__builtin_expect(zeros == 0, 1)) {
                done += Lay::group_steps;
                window = next;
                continue;
            }
            // Right up to the first zero; the group starts again after it.
            std::uint8_t* zero = out + first_zero_after(steps, -1);
            *zero = 1;
            done = zero + 1 - values;
            window = window_before(zero + 1, L);
        }
        return done;
    }
};

// Where the keystream bytes of a run come from: its first four steps t + r use
// v_(t + r - L) and, through key 0 times the key index k, v_(t + r - k). Each run is read as
// the 16 values before t + 4; four runs make one vector, row r of run s at byte 4r + s.
template<int L>
struct RunTables {
    std::array<Bytes16, 4> own {};                  // by run slot: v_(t + r - L) to byte 4r + s
    std::array<std::array<Bytes16, 2>, L> key0 {};  // by first index and run slot in a pair: v_(t + r - k) to word 4s + r
    std::array<std::array<Bytes16, 2>, L> index {}; // the same, k as the multiplier in the low byte of the word
    std::array<Bytes16, 2> products {};             // the low bytes of the products of a pair to byte 4r + s
};

template<int L>
constexpr RunTables<L> make_run_tables()
{
    RunTables<L> tables {};
    for (auto& bytes : tables.own)
        bytes.fill(-128);
    for (auto& bytes : tables.products)
        bytes.fill(-128);
    for (auto& pair : tables.key0)
        for (auto& bytes : pair)
            bytes.fill(-128);
    for (int slot = 0; slot < 4; ++slot)
        for (int row = 0; row < 4; ++row) {
            tables.own[slot][4 * row + slot] = static_cast<std::int8_t>(12 - L + row);
            tables.products[slot / 2][4 * row + slot] = static_cast<std::int8_t>(2 * (4 * (slot % 2) + row));
        }
    for (int first = 0; first < L; ++first)
        for (int half = 0; half < 2; ++half)
            for (int row = 0; row < 4; ++row) {
                int k = (first + row) % L;
                int word = 4 * half + row;
                tables.key0[first][half][2 * word] = static_cast<std::int8_t>(12 + row - k);
                tables.index[first][half][2 * word] = static_cast<std::int8_t>(k);
            }
    return tables;
}

// One block from the values of its 1024 steps; first is the key index of its first step.
template<int L>
inline void combine_block_from(const std::uint8_t* values, int first, std::uint8_t* block)
{
    static constexpr RunTables<L> tables = make_run_tables<L>();
    constexpr int advance = 32 % L;
    __m128i quarters[8];
    int k = first;
    for (int quarter = 0; quarter < 8; ++quarter) {
        __m128i own = _mm_setzero_si128();
        __m128i products[2];
        for (int half = 0; half < 2; ++half) {
            __m128i partners = _mm_setzero_si128(), indices = _mm_setzero_si128();
            for (int in_pair = 0; in_pair < 2; ++in_pair) {
                int slot = 2 * half + in_pair;
                __m128i around = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 32 * (4 * quarter + slot) - 12));
                own = _mm_or_si128(own, _mm_shuffle_epi8(around, load(tables.own[slot])));
                partners = _mm_or_si128(partners, _mm_shuffle_epi8(around, load(tables.key0[k][in_pair])));
                indices = _mm_or_si128(indices, load(tables.index[k][in_pair]));
                k = k + advance < L ? k + advance : k + advance - L;
            }
            products[half] = _mm_maddubs_epi16(partners, indices);
        }
        __m128i scaled = _mm_or_si128(_mm_shuffle_epi8(products[0], load(tables.products[0])),
                                      _mm_shuffle_epi8(products[1], load(tables.products[1])));
        quarters[quarter] = _mm_xor_si128(own, scaled);
    }
    // Dword r of quarter g is row r of runs 4g to 4g + 3.
    for (int half = 0; half < 2; ++half) {
        const __m128i* q = quarters + 4 * half;
        __m128i t0 = _mm_unpacklo_epi32(q[0], q[1]), t1 = _mm_unpackhi_epi32(q[0], q[1]);
        __m128i t2 = _mm_unpacklo_epi32(q[2], q[3]), t3 = _mm_unpackhi_epi32(q[2], q[3]);
        __m128i rows[4] = { _mm_unpacklo_epi64(t0, t2), _mm_unpackhi_epi64(t0, t2),
                            _mm_unpacklo_epi64(t1, t3), _mm_unpackhi_epi64(t1, t3) };
        for (int row = 0; row < 4; ++row) {
            auto* at = reinterpret_cast<__m128i*>(block + 32 * row + 16 * half);
            _mm_storeu_si128(at, _mm_xor_si128(_mm_loadu_si128(at), rows[row]));
        }
    }
}

constexpr std::size_t steps_per_block = 1024;
constexpr std::size_t chunk_blocks = 8;
constexpr std::ptrdiff_t history = 16;

template<int L>
void combine(RotorState& state, std::uint8_t* data, std::size_t blocks)
{
    // values[history + t] is v_t of the chunk in hand; before it the last values of the one before.
    alignas(16) std::uint8_t buffer[history + chunk_blocks * steps_per_block + 2 * Layout<L>::group_steps + 32];
    std::uint8_t* values = buffer + history;
    int index = static_cast<int>(state.rotor_index);
    for (int s = -L; s < 0; ++s)
        values[s] = state.rotor_key[(index + s + L) % L];
    __m128i window = window_before(values, L);
    std::ptrdiff_t done = 0;

    for (std::size_t block = 0; block < blocks; block += chunk_blocks) {
        std::size_t count = std::min(chunk_blocks, blocks - block);
        std::ptrdiff_t need = static_cast<std::ptrdiff_t>(count * steps_per_block);
        done = Keystream<L>::generate(values, done, need, window);

        std::uint8_t* bytes = data + block * zuvore_block_size;
        for (std::size_t in_chunk = 0; in_chunk < count; ++in_chunk) {
            int first = static_cast<int>((static_cast<std::size_t>(index) + in_chunk * steps_per_block) % L);
            combine_block_from<L>(values + in_chunk * steps_per_block, first, bytes + in_chunk * zuvore_block_size);
        }

        std::memmove(buffer, values + need - history, static_cast<std::size_t>(history + done - need));
        done -= need;
        index = static_cast<int>((static_cast<std::size_t>(index) + count * steps_per_block) % L);
    }
    for (int s = -L; s < 0; ++s)
        state.rotor_key[(index + s + L) % L] = values[s];
    state.rotor_index = static_cast<std::size_t>(index);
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
    default: break;
    }
}

}

#pragma GCC pop_options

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
