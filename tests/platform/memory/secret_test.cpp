#include "platform/memory/secret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>

namespace {

// Shaped like the key states the ciphers keep: bytes and a count.
struct KeyState {
    std::array<std::uint8_t, 8> key {};
    std::size_t length = 0;
};

using SecretKey = platform::Secret<KeyState>;

void fill(SecretKey& secret, std::uint8_t first)
{
    for (std::size_t i = 0; i < secret->key.size(); ++i)
        secret->key[i] = static_cast<std::uint8_t>(first + i);
    secret->length = 5;
}

bool all_zero(const KeyState& state)
{
    return std::all_of(state.key.begin(), state.key.end(), [](std::uint8_t b) { return b == 0; }) && state.length == 0;
}

TEST(Secret, DestructionLeavesOnlyZeroBytesWhereTheValueLay)
{
    alignas(SecretKey) unsigned char storage[sizeof(SecretKey)];
    auto* secret = new (storage) SecretKey;
    fill(*secret, 0xA1);
    ASSERT_NE(std::count(std::begin(storage), std::end(storage), 0xA1), 0);
    secret->~SecretKey();
    // The object is gone and the optimiser takes its bytes for undefined; the barrier
    // makes it read what the destructor left in the storage.
    asm volatile("" : : "r"(storage) : "memory");
    EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage), [](unsigned char b) { return b == 0; }));
}

TEST(Secret, StartsZeroAndClearZeroesEveryByte)
{
    SecretKey secret;
    EXPECT_TRUE(all_zero(*secret));
    fill(secret, 1);
    secret.clear();
    EXPECT_TRUE(all_zero(secret.value()));
}

TEST(Secret, MovingCarriesTheValueAndZeroesTheSource)
{
    SecretKey source;
    fill(source, 0x10);
    SecretKey moved(std::move(source));
    EXPECT_EQ(moved->key[7], 0x17);
    EXPECT_EQ(moved->length, 5u);
    EXPECT_TRUE(all_zero(*source));

    SecretKey target;
    fill(target, 0x40);
    fill(source, 0x20);
    target = std::move(source);
    EXPECT_EQ(target->key[0], 0x20);
    EXPECT_EQ(target->key[7], 0x27);
    EXPECT_TRUE(all_zero(*source));
}

}
