/*
 * Exercises a text buffer that is meant to wipe whatever it no longer holds. The tests fill it by
 * assign, append and push_back, then shorten, clear or move it and compare the result. The wiping
 * and moving tests also keep the raw data() pointer and look at the memory behind it, which works
 * just as long as the buffer stays allocated at the same address.
 */
#include "platform/memory/secret_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the half-open range [from, to), so an empty range counts as zero.
bool zero_bytes(const char* bytes, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST(SecretText, HoldsEightBitTextAsGiven)
{
    platform::SecretText secret;
    EXPECT_TRUE(secret.empty());
    secret.assign("geheim12");
    EXPECT_EQ(secret.text(), "geheim12");
    secret.assign("neu");
    EXPECT_EQ(secret.text(), "neu");
    secret.append("\xE4\xF6\xFC");
    secret.push_back('\xDF');
    EXPECT_EQ(secret.text(), "neu\xE4\xF6\xFC\xDF");
    EXPECT_EQ(secret.size(), 7u);
    EXPECT_EQ(secret[3], '\xE4');
    EXPECT_TRUE(secret == platform::SecretText("neu\xE4\xF6\xFC\xDF"));
    EXPECT_FALSE(secret == platform::SecretText("neu"));
    secret.clear();
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.text(), "");
}

// A console line can be far longer than a password; it grows into larger buffers one byte at a time.
TEST(SecretText, GrowsWithoutLosingItsText)
{
    std::string expected;
    platform::SecretText secret;
    for (int i = 0; i < 1000; ++i) {
        char c = static_cast<char>('A' + i % 26);
        secret.push_back(c);
        expected += c;
    }
    EXPECT_EQ(secret.text(), expected);
}

// The argument comes from the object being changed, so append and assign have to cope with source
// bytes that may lie in the very buffer they replace or overwrite. The text doubles from 8 to 16
// to 32 characters, then shrinks to characters 4 to 7.
TEST(SecretText, TextTakenFromItselfSurvivesGrowingAndShrinking)
{
    platform::SecretText secret("Passwort");
    secret.append(secret.text());
    EXPECT_EQ(secret.text(), "PasswortPasswort");
    secret.append(secret.text());
    EXPECT_EQ(secret.text(), "PasswortPasswortPasswortPasswort");
    secret.assign(secret.text().substr(4, 4));
    EXPECT_EQ(secret.text(), "wort");
}

TEST(SecretText, ClearingAndShorterTextsWipeTheBytesLeftInTheBuffer)
{
    platform::SecretText secret("geheim12");
    const char* bytes = secret.data();
    secret.assign("neu");
    // Fatal on purpose: with another buffer, the reads through the old pointer below would touch
    // released memory.
    ASSERT_EQ(secret.data(), bytes);
    EXPECT_EQ(std::string(bytes, 3), "neu");
    // "neu" covers bytes 0 to 2; bytes 3 to 7 held "eim12" before.
    EXPECT_TRUE(zero_bytes(bytes, 3, 8));
    secret.clear();
    ASSERT_EQ(secret.data(), bytes);
    EXPECT_TRUE(zero_bytes(bytes, 0, 8));
}

TEST(SecretText, MovingHandsOverTheBufferAndLeavesTheSourceEmpty)
{
    platform::SecretText source("geheim12");
    const char* bytes = source.data();
    platform::SecretText moved(std::move(source));
    EXPECT_EQ(moved.data(), bytes);
    EXPECT_EQ(moved.text(), "geheim12");
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(source.data(), nullptr);

    platform::SecretText target("alt");
    target = std::move(moved);
    EXPECT_EQ(target.data(), bytes);
    EXPECT_EQ(target.text(), "geheim12");
    EXPECT_TRUE(moved.empty());
    // The source gave its buffer away, so this assign has to work from a null one.
    source.assign("wieder");
    EXPECT_EQ(source.text(), "wieder");
}

TEST(SecretText, TakingAStringWipesItsWholeBuffer)
{
    // Filling 255 characters first gives the string a large buffer. The shorter text then leaves x
    // bytes behind its terminator, which a wipe of just size() bytes would miss.
    std::string line(255, 'x');
    line.assign("Kennwort");
    const char* bytes = line.data();
    platform::SecretText secret = platform::SecretText::taken_from(std::move(line));
    EXPECT_EQ(secret.text(), "Kennwort");
    EXPECT_TRUE(line.empty());
    ASSERT_EQ(line.data(), bytes);
    EXPECT_TRUE(zero_bytes(bytes, 0, 255));
}

}
