/*
 * Checks the two random sources: a seeded generator whose outputs must repeat exactly, and a byte
 * source that can only be judged by its statistics. Both have a process-wide accessor, and a null
 * pointer withdraws the byte source that a test installed.
 */
#include "platform/text_and_time/runtime_random.h"
#include "platform/text_and_time/secure_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace platform;

TEST(RuntimeRandom, FirstOutputsAfterSeedOne)
{
    // The sequence of the Borland run-time library after srand(1).
    RuntimeRandom generator;
    const int expected[] = {346, 130, 10982, 1090, 11656};
    for (int value : expected)
        EXPECT_EQ(generator.next(), value);

    generator.seed(1);
    EXPECT_EQ(generator.next(), 346);
}

TEST(RuntimeRandom, ProcessGeneratorIsOneSharedInstance)
{
    RuntimeRandom& shared = runtime_random();
    EXPECT_EQ(&shared, &runtime_random());
    shared.seed(1);
    EXPECT_EQ(runtime_random().next(), 346);
}

class CountingSource final : public RandomSource {
public:
    void fill(std::span<std::uint8_t> out) const override
    {
        for (auto& b : out)
            b = static_cast<std::uint8_t>(m_next++);
    }

private:
    // Mutable because fill is const, yet the count has to move on from call to call.
    mutable int m_next = 0;
};

TEST(SecureRandom, KernelSourceFillsEveryByteAndCanBeReplaced)
{
    // 4096 zero bytes by chance: never.
    std::array<std::uint8_t, 4096> first {};
    random_source().fill(first);
    int non_zero = 0;
    for (auto b : first)
        non_zero += b != 0;
    // About one random byte in 256 is zero, so some 4080 of the 4096 should be non-zero. The four
    // bytes near the end catch a fill that stops early.
    EXPECT_GT(non_zero, 3800);
    EXPECT_NE(first[4000] | first[4001] | first[4002] | first[4003], 0);

    CountingSource counting;
    set_random_source(&counting);
    std::array<std::uint8_t, 3> out {};
    random_source().fill(out);
    set_random_source(nullptr);
    EXPECT_EQ(out, (std::array<std::uint8_t, 3> {0, 1, 2}));
    EXPECT_NE(&random_source(), &counting);
}

}
