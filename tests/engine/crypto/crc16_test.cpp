/*
 * Checks the 16-bit CRC used with a start value of 0: its known check value, its table, updates in
 * pieces, and the faster routes. The byte-wise route is the reference; slicing, carry-less
 * multiplication and the general crc_update must agree with it for the same start value and data.
 */
#include "engine/crypto/crc16.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    // A view without a copy: the text has to outlive the span, as string literals do.
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

TEST(Crc16, CheckValueAndEmptyData)
{
    EXPECT_EQ(engine::crc_update(0, bytes_of("123456789")), 0xBB3D);
    EXPECT_EQ(engine::crc_update(0, {}), 0);
    // No data leaves the running value alone, so an empty piece in a stream does no harm.
    EXPECT_EQ(engine::crc_update(0x1234, {}), 0x1234);
}

TEST(Crc16, TableFollowsTheShiftRule)
{
    EXPECT_EQ(engine::crc_table[0], 0x0000);
    EXPECT_EQ(engine::crc_table[1], 0xC0C1);
    // Eight right shifts, with 0xA001 mixed in whenever a 1 drops out: 0x80 becomes 1 after seven
    // shifts, and the eighth leaves just 0xA001.
    EXPECT_EQ(engine::crc_table[0x80], 0xA001);
    EXPECT_EQ(engine::crc_table[0xFF], 0x4040);
}

TEST(Crc16, RunningCrcOverPiecesEqualsOneUpdate)
{
    std::vector<std::uint8_t> data(5000);
    std::mt19937 random(7);
    for (auto& byte : data)
        byte = static_cast<std::uint8_t>(random());
    std::uint16_t whole = engine::crc_update(0, data);
    std::uint16_t running = 0;
    // Six pieces of 777 bytes and a last one of 338; the minimum keeps that one inside the data.
    for (std::size_t at = 0; at < data.size(); at += 777)
        running = engine::crc_update(running, std::span(data).subspan(at, std::min<std::size_t>(777, data.size() - at)));
    EXPECT_EQ(running, whole);
}

// Every fast path against the byte-wise table rule, over lengths around the
// folding widths, odd alignments and arbitrary running values.
TEST(Crc16, FastPathsEqualTheBytewiseRule)
{
    std::mt19937 random(42);
    std::vector<std::uint8_t> pool(9000);
    for (auto& byte : pool)
        byte = static_cast<std::uint8_t>(random());
    std::vector<std::size_t> lengths { 0, 1, 7, 8, 15, 16, 17, 63, 64, 65, 127, 128, 129, 191, 192, 255, 256, 4096, 8191 };
    for (int i = 0; i < 200; ++i)
        lengths.push_back(random() % 8192);
    for (std::size_t length : lengths) {
        // At most 15 + 8191 = 8206 bytes are reached, within the pool of 9000.
        std::size_t offset = random() % 16;
        auto data = std::span<const std::uint8_t>(pool).subspan(offset, length);
        auto start = static_cast<std::uint16_t>(random());
        std::uint16_t expected = engine::crc_paths::bytewise(start, data);
        EXPECT_EQ(engine::crc_paths::slicing_by_8(start, data), expected) << length;
        EXPECT_EQ(engine::crc_update(start, data), expected) << length;
        // Carry-less multiplication needs processor support; without it the other two comparisons
        // still run.
        if (engine::crc_paths::carryless_available()) {
            EXPECT_EQ(engine::crc_paths::carryless(start, data), expected) << length << " at " << offset;
        }
    }
}

}
