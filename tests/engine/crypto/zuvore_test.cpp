/*
 * Checks a stream cipher whose key bytes change with each step, and the small generator of pad
 * bytes beside it. A RotorState holds up to eight key bytes, their count and the index of the next
 * one; each step yields a byte and moves the state on. Hand-worked steps fix the rule,
 * combine_block is tied to those steps, and the faster paths are then compared with combine_block.
 * Both the data and the state left behind must match, since the next call continues from that
 * state.
 */
#include "engine/crypto/zuvore.h"
#include "engine/crypto/zuvore_pad.h"
#include "engine/crypto/internal/zuvore_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The keystream bytes themselves: stepping zero bytes.
Bytes keystream(engine::RotorState& state, std::size_t count)
{
    Bytes bytes(count, 0);
    // The state is passed by reference and moves on with each byte, so a second call would
    // continue the stream rather than restart it.
    for (auto& byte : bytes)
        engine::srotor_step(state, byte);
    return bytes;
}

TEST(Zuvore, OneCharacterKeyDoublesAndTurnsZeroIntoOne)
{
    auto state = engine::RotorState::from_password("\x03");
    // 3, 6, 12, 24, 48, 96, 192, then 384 mod 256 = 128, 256 mod 256 = 0 becomes 1, 2, ...
    EXPECT_EQ(keystream(state, 12), (Bytes { 3, 6, 12, 24, 48, 96, 192, 128, 1, 2, 4, 8 }));
    // With one key byte the index wraps to 0 after each step. The multiplier is then 0, so the
    // stream shows the key byte itself, which is added to itself each time.
    EXPECT_EQ(state.rotor_index, 0u);
}

// In general a step gives K[i] ^ (K[0] * i), then adds the following key byte, wrapping at the
// end, to K[i] modulo 256. A result of 0 is stored as 1, and the index moves up by one.
TEST(Zuvore, StepsWorkedByHand)
{
    // K = 10 20 30, i = 1: z = 20 ^ (10 * 1) = 30; K[1] = 50.
    // i = 2: z = 30 ^ (10 * 2) = 10; K[2] = 30 + 10 = 40.
    // i = 0: z = 10 ^ 0 = 10; K[0] = 10 + 50 = 60.
    // i = 1: z = 50 ^ 60 = 14; K[1] = 90.
    auto state = engine::RotorState::from_password(std::string { 10, 20, 30 });
    state.rotor_index = 1;
    // The fourth value shows that changed bytes are used at once: K[1] is 50 and K[0] is 60 by
    // then, no longer 20 and 10.
    EXPECT_EQ(keystream(state, 4), (Bytes { 30, 10, 10, 14 }));
    EXPECT_EQ(state.rotor_key[0], 60);
    EXPECT_EQ(state.rotor_key[1], 90);
    EXPECT_EQ(state.rotor_key[2], 40);

    // A sum of 256 becomes 1: K = 200 56, i = 0.
    auto wrap = engine::RotorState::from_password(std::string { char(200), 56 });
    keystream(wrap, 1);
    EXPECT_EQ(wrap.rotor_key[0], 1);
}

TEST(Zuvore, PasswordBeyondEightBytesIsCut)
{
    auto state = engine::RotorState::from_password("ABCDEFGHIJ");
    EXPECT_EQ(state.rotor_length, 8u);
    EXPECT_EQ(state.rotor_key[7], 'H');
}

TEST(Zuvore, PasswordIntoAHeldStateKeepsNothingOfTheOneBefore)
{
    auto held = engine::RotorState::from_password("ABCDEFGHIJ");
    // Moved off 0 by hand so that the check below can tell a reset index from an untouched one.
    held.rotor_index = 5;
    engine::RotorState::from_password("xy", held);
    EXPECT_EQ(held.rotor_length, 2u);
    EXPECT_EQ(held.rotor_index, 0u);
    // The six bytes behind the new password must be zero, not the letters C to H of the old one.
    EXPECT_EQ(held.rotor_key, (std::array<std::uint8_t, 8> { 'x', 'y', 0, 0, 0, 0, 0, 0 }));
}

TEST(Zuvore, BlockUsesTheFirstFourStepsOfEachRunDownItsColumn)
{
    auto state = engine::RotorState::from_password("Key");
    auto reference = state;
    // One block takes 32 columns of 32 steps each, 1024 in all, though it holds only 128 bytes.
    Bytes stream = keystream(reference, 1024);

    std::array<std::uint8_t, 128> block {};
    engine::combine_block(state, block);
    for (std::size_t column = 0; column < 32; ++column)
        for (std::size_t row = 0; row < 4; ++row)
            EXPECT_EQ(block[row * 32 + column], stream[column * 32 + row]) << row << "," << column;
    // The unused steps still change the key, so a block must leave the state exactly where 1024
    // single steps would.
    EXPECT_EQ(state.rotor_key, reference.rotor_key);
    EXPECT_EQ(state.rotor_index, reference.rotor_index);
}

// The register path against the step-by-step path, for every key length and start index.
TEST(Zuvore, FastBlocksEqualStepByStep)
{
    std::mt19937 random(5);
    for (std::size_t length = 1; length <= 8; ++length)
        for (std::size_t start = 0; start < length; ++start) {
            std::string password;
            for (std::size_t i = 0; i < length; ++i)
                password += static_cast<char>(random() % 255 + 1);
            // Both states start from the same password and index; only the route through the data
            // differs.
            auto plain = engine::RotorState::from_password(password);
            plain.rotor_index = start;
            auto fast = plain;
            Bytes data(128 * 5);
            for (auto& byte : data)
                byte = static_cast<std::uint8_t>(random());
            Bytes expected = data;
            // The reference goes block by block, while combine_blocks below gets all five blocks
            // in one call.
            for (std::size_t at = 0; at < expected.size(); at += 128)
                engine::combine_block(plain, std::span<std::uint8_t, 128>(expected.data() + at, 128));
            engine::combine_blocks(fast, data);
            EXPECT_EQ(data, expected) << "length " << length << " start " << start;
            EXPECT_EQ(fast.rotor_key, plain.rotor_key);
            EXPECT_EQ(fast.rotor_index, plain.rotor_index);
        }
}

// Keys of every kind a path could get wrong: random ones, and ones whose sums reach
// 0 modulo 256 again and again (0x80 pairs, 0xFF against 0x01, zero bytes).
std::vector<std::string> awkward_keys(std::size_t length, std::mt19937& random)
{
    std::vector<std::string> keys;
    // With 0x80 throughout, the first sum is already 256, which wraps to 0 and is stored as 1.
    for (std::uint8_t fill : { 0x80, 0xFF, 0x01, 0x00, 0x40 })
        keys.emplace_back(length, static_cast<char>(fill));
    std::string alternating, falling;
    // Neighbours 0xFF and 0x01 add up to 256 again. The falling key halves from byte to byte,
    // 0x80, 0x40, 0x20, down to 0x01 at length 8.
    for (std::size_t i = 0; i < length; ++i) {
        alternating += static_cast<char>(i % 2 ? 0x01 : 0xFF);
        falling += static_cast<char>(0x80 >> i);
    }
    keys.push_back(alternating);
    keys.push_back(falling);
    for (int n = 0; n < 3; ++n) {
        std::string key;
        for (std::size_t i = 0; i < length; ++i)
            key += static_cast<char>(random());
        keys.push_back(key);
    }
    return keys;
}

using Path = void (*)(engine::RotorState&, std::span<std::uint8_t>);

// Every path against combine_block for every length, start index and awkward key, over
// calls of different sizes in a row, so that the key state carried from call to call counts too.
TEST(Zuvore, EveryPathEqualsStepByStep)
{
    struct Case {
        const char* name;
        Path path;
        bool usable;
        std::size_t shortest_key;
    };
    // The shared signature lets one loop drive the three routes. The lanes route depends on the
    // machine and is tried only from two key bytes up.
    const Case cases[] = {
        { "registers", engine::zuvore_paths::registers, true, 1 },
        { "lanes", engine::zuvore_paths::lanes, engine::zuvore_paths::lanes_available(), 2 },
        { "combine_blocks", engine::combine_blocks, true, 1 },
    };
    // 45 blocks in five calls, with both states carried over from one call to the next.
    const std::size_t call_blocks[] = { 1, 7, 9, 26, 2 };
    std::mt19937 random(11);
    for (const auto& c : cases) {
        if (!c.usable)
            continue;
        for (std::size_t length = c.shortest_key; length <= 8; ++length)
            for (const auto& key : awkward_keys(length, random))
                for (std::size_t start = 0; start < length; ++start) {
                    // The fields are filled directly, so zero bytes from the awkward keys go in as
                    // they are and the length is set separately.
                    engine::RotorState plain;
                    plain.rotor_length = length;
                    std::copy(key.begin(), key.end(), plain.rotor_key.begin());
                    plain.rotor_index = start;
                    auto fast = plain;
                    for (std::size_t blocks : call_blocks) {
                        Bytes data(128 * blocks);
                        for (auto& byte : data)
                            byte = static_cast<std::uint8_t>(random());
                        Bytes expected = data;
                        for (std::size_t at = 0; at < expected.size(); at += 128)
                            engine::combine_block(plain, std::span<std::uint8_t, 128>(expected.data() + at, 128));
                        c.path(fast, data);
                        // Stopping at the first mismatch keeps the output readable: once the
                        // states differ, later blocks would fail as well.
                        ASSERT_EQ(data, expected) << c.name << " length " << length << " start " << start
                                                  << " key byte " << int(std::uint8_t(key[0])) << " blocks " << blocks;
                        ASSERT_EQ(fast.rotor_key, plain.rotor_key) << c.name << " length " << length;
                        ASSERT_EQ(fast.rotor_index, plain.rotor_index) << c.name << " length " << length;
                    }
                }
    }
}

TEST(Zuvore, PadGeneratorSeedsWithTheLow16BitsOfTheLength)
{
    // state 1 -> 22695478 = 0x015A4E36: byte 0x5A; then 22695478 * 22695477 + 1 mod 2^32.
    engine::ZuvorePad pad(0x10001);
    // Only the low 16 bits of 0x10001 count, which makes the seed 1. With the full value the byte
    // would be 0x5A + 0x35 = 0x8F.
    EXPECT_EQ(pad.next(), 0x5A);
    // Unsigned arithmetic wraps modulo 2^32 by itself, just as the generator's state does.
    std::uint32_t state = 22695478u * 22695477u + 1u;
    EXPECT_EQ(pad.next(), static_cast<std::uint8_t>(state >> 16));
    engine::ZuvorePad zero(0);
    EXPECT_EQ(zero.next(), 0);   // state 1: bits 16 to 23 are 0
}

}
