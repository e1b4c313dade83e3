/*
 * Measures throughput in memory for CRC-16, DES and Z-Uvore, setting the engine's code paths
 * beside plainer baselines: a byte-wise table loop, OpenSSL's single-block call and a simple
 * rotor. Each benchmark makes its own copy of the same random buffer, passes over it in the timed
 * loop and then reports its bytes through count_bytes. The CRC runs start from 0 over unchanged
 * data each time, while the cipher runs work in place, so one pass takes the output of the pass
 * before.
 */
#include "engine/crypto/crc16.h"
#include "engine/crypto/des.h"
#include "engine/crypto/zuvore.h"
#include "engine/crypto/internal/zuvore_paths.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A multiple of the 8-byte DES block (8192 blocks) and of the 128-byte rotor block (512 blocks).
// The loops that step by a block have no check for a partial last one and would run past the end
// of the buffer with another size.
constexpr std::size_t data_size = 64 * 1024;

std::vector<std::uint8_t> random_data(std::size_t size)
{
    // The fixed seed gives compared paths the same bytes, in this run and the next.
    std::mt19937 random(1);
    std::vector<std::uint8_t> data(size);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
    return data;
}

// Call it after the timed loop, when iterations() holds the number of passes made: 1000 passes
// over 64 KiB count as 65,536,000 bytes.
void count_bytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The byte-wise table loop, the baseline for CRC-16.
std::uint16_t crc_bytewise(std::uint16_t crc, const std::uint8_t* data, std::size_t size)
{
    // The low byte of the CRC, mixed with the data byte, picks the table entry, and the high byte
    // moves down. From CRC 0, a first byte of 0x41 gives entry 0x41 unchanged, as nothing is left
    // to shift in.
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>(engine::crc_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

void crc_baseline(benchmark::State& state)
{
    auto data = random_data(data_size);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc_bytewise(0, data.data(), data.size()));
    count_bytes(state, data.size());
}
BENCHMARK(crc_baseline);

void crc_slicing_by_8(benchmark::State& state)
{
    auto data = random_data(data_size);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::crc_paths::slicing_by_8(0, data));
    count_bytes(state, data.size());
}
BENCHMARK(crc_slicing_by_8);

void crc_update(benchmark::State& state)
{
    auto data = random_data(data_size);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::crc_update(0, data));
    count_bytes(state, data.size());
    state.SetLabel(engine::crc_paths::carryless_available() ? "carry-less folding" : "slicing-by-8");
}
BENCHMARK(crc_update);

void des_openssl_ecb(benchmark::State& state)
{
    auto data = random_data(data_size);
    // Six characters, filled up with zero bytes to the 8 that DES takes. The unchecked call is
    // needed because the bytes lack odd parity: 'G' is 0x47, with four bits set.
    DES_cblock key = { 'G', 'e', 'h', 'e', 'i', 'm', 0, 0 };
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += 8) {
            auto* block = reinterpret_cast<DES_cblock*>(data.data() + at);
            DES_ecb_encrypt(block, block, &schedule, DES_ENCRYPT);
        }
        // Makes the compiler treat the buffer as read here, so that it cannot drop the encryption
        // as unused work.
        benchmark::ClobberMemory();
    }
    count_bytes(state, data.size());
}
BENCHMARK(des_openssl_ecb);

void des_path(benchmark::State& state,
              void (*path)(const engine::DesKeySchedule&, std::span<std::uint8_t>, engine::DesDirection))
{
    auto data = random_data(data_size);
    // The key schedule is built before the loop, so the figures hold the block work alone.
    auto key = engine::des_set_key("Geheim");
    for (auto _ : state) {
        path(key, data, engine::DesDirection::Encrypt);
        benchmark::ClobberMemory();
    }
    count_bytes(state, data.size());
}

void des_single_blocks(benchmark::State& state)
{
    des_path(state, engine::des_batch_paths::single_blocks);
}
BENCHMARK(des_single_blocks);

void des_bitsliced64(benchmark::State& state)
{
    des_path(state, engine::des_batch_paths::bitsliced64);
}
BENCHMARK(des_bitsliced64);

// What the DES framing uses for its stored form.
void des_crypt_blocks(benchmark::State& state)
{
    des_path(state, engine::des_crypt_blocks);
    state.SetLabel(engine::des_batch_paths::avx2_available() ? "256 lanes (AVX2)" : "64 lanes");
}
BENCHMARK(des_crypt_blocks);

// A direct transcription of the keystream step and the block combination, the baseline for Z-Uvore.
struct PlainRotor {
    std::uint8_t key[8];
    // Key bytes in use, 1 to 8; index stays below it and carries over from block to block.
    int length;
    int index;
};

void plain_step(PlainRotor& rotor, std::uint8_t& byte)
{
    // At index 0 the product is 0 and the key byte itself is used. With key bytes 0x50, 0x61 and
    // index 1 the result is 0x61 ^ 0x50 = 0x31.
    std::uint8_t z = static_cast<std::uint8_t>(rotor.key[rotor.index] ^ ((rotor.key[0] * rotor.index) & 0xFF));
    byte ^= z;
    int next = rotor.index + 1;
    if (next == rotor.length)
        next = 0;
    // The key byte changes only after its use, by adding its neighbour modulo 256. With length 1
    // the neighbour is the byte itself, so 0x50 runs through 0xA0, 0x40 and 0x80 to 0, which
    // becomes 1; left at 0 it would stay there for good.
    rotor.key[rotor.index] = static_cast<std::uint8_t>(rotor.key[rotor.index] + rotor.key[next]);
    if (rotor.key[rotor.index] == 0)
        rotor.key[rotor.index] = 1;
    rotor.index = next;
}

void plain_block(PlainRotor& rotor, std::uint8_t* block)
{
    for (int column = 0; column < 32; ++column) {
        // The block is taken as 4 rows of 32 bytes, column by column: offsets 0, 32, 64, 96, then
        // 1, 33 and so on.
        for (int row = 0; row < 4; ++row)
            plain_step(rotor, block[row * 32 + column]);
        // A column takes 32 keystream steps but uses 4, so 128 bytes cost 1024 steps. The dropped
        // ones still have to run, because they change the key.
        for (int dropped = 4; dropped < 32; ++dropped) {
            std::uint8_t unused = 0;
            plain_step(rotor, unused);
        }
    }
}

const std::string password = "Passwort";

void zuvore_baseline(benchmark::State& state)
{
    auto data = random_data(data_size);
    PlainRotor rotor {};
    rotor.length = static_cast<int>(state.range(0));
    // Copies 8 bytes for any length, so the password must have that many; those beyond length are
    // not read.
    std::memcpy(rotor.key, password.data(), 8);
    for (auto _ : state) {
        for (std::size_t at = 0; at < data.size(); at += 128)
            plain_block(rotor, data.data() + at);
        benchmark::ClobberMemory();
    }
    count_bytes(state, data.size());
}
BENCHMARK(zuvore_baseline)->DenseRange(1, 8);

void zuvore_path(benchmark::State& state, void (*path)(engine::RotorState&, std::span<std::uint8_t>))
{
    auto data = random_data(data_size);
    auto rotor = engine::RotorState::from_password(password.substr(0, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        path(rotor, data);
        benchmark::ClobberMemory();
    }
    count_bytes(state, data.size());
}

void zuvore_combine_blocks(benchmark::State& state)
{
    zuvore_path(state, engine::combine_blocks);
}
BENCHMARK(zuvore_combine_blocks)->DenseRange(1, 8);

// The lanes path for every length it takes, whether or not combine_blocks chooses it.
void zuvore_lanes(benchmark::State& state)
{
    // SkipWithError does not leave the function, so the return is what keeps the AVX2 path from
    // running on a processor without it.
    if (!engine::zuvore_paths::lanes_available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    zuvore_path(state, engine::zuvore_paths::lanes);
}
BENCHMARK(zuvore_lanes)->DenseRange(2, 8);

// The portable path on its own, for machines without AVX2.
void zuvore_registers(benchmark::State& state)
{
    zuvore_path(state, engine::zuvore_paths::registers);
}
BENCHMARK(zuvore_registers)->DenseRange(1, 8);

}

BENCHMARK_MAIN();
