/*
 * Checks the DES routines from single blocks up to batches. Known answers fix the single-block
 * cipher, which then serves as the reference for the bit-sliced batch paths, and the openssl
 * command gives a second opinion on random data. Other tests cover how a password becomes a key
 * block and subkeys. Keys given in hex go in as raw bytes, while the password functions cut or
 * zero-fill their text to eight bytes.
 */
#include "engine/crypto/des.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes from_hex(const std::string& hex)
{
    Bytes bytes;
    // Two digits make one byte, so "4E6F" gives 0x4E and 0x6F; a single digit left at the end is
    // dropped.
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

engine::DesKeySchedule schedule_of(const std::string& key_hex)
{
    Bytes key = from_hex(key_hex);
    engine::DesKeyBlock block {};
    // The copy is not bounded by the block, so the hex key may have at most 16 digits; a shorter
    // one leaves zero bytes behind it.
    std::copy(key.begin(), key.end(), block.begin());
    return engine::des_key_schedule(block);
}

// The generator is taken by reference, so successive calls continue one sequence instead of
// repeating the same bytes.
Bytes random_bytes(std::size_t count, std::mt19937& random)
{
    Bytes bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Published known answers: the classic example, the all-zero and all-one
// cases, and the first variable-plaintext and variable-key entries.
TEST(Des, KnownAnswers)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    // Keys of 01 bytes set just the lowest bit of each byte, which DES ignores as parity. Against
    // that background the last seven rows move a single 1 bit through the plaintext or the key, so
    // a misplaced bit in a permutation shows up at once.
    const Case cases[] = {
        { "0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815" },
        { "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405" },
        { "0000000000000000", "0000000000000000", "8CA64DE9C1B123A7" },
        { "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58" },
        { "0101010101010101", "8000000000000000", "95F8A5E5DD31D900" },
        { "0101010101010101", "4000000000000000", "DD7F121CA5015619" },
        { "0101010101010101", "2000000000000000", "2E8653104F3834EA" },
        { "0101010101010101", "1000000000000000", "4BD388FF6CD81D4F" },
        { "8001010101010101", "0000000000000000", "95A8D72813DAA94D" },
        { "4001010101010101", "0000000000000000", "0EEC1487DD8C26D5" },
        { "2001010101010101", "0000000000000000", "7AD16FFB79C45926" },
    };
    for (const auto& c : cases) {
        auto key = schedule_of(c.key);
        Bytes plain = from_hex(c.plain);
        Bytes expected = from_hex(c.cipher);
        Bytes out(8);
        engine::des_encrypt_block(key, plain.data(), out.data());
        EXPECT_EQ(out, expected) << c.key << " " << c.plain;
        // Input and output are the same buffer here, so decrypting in place is covered as well.
        engine::des_decrypt_block(key, out.data(), out.data());
        EXPECT_EQ(out, plain) << c.key << " " << c.cipher;

        // The same answers through the batch paths, in every lane of a group.
        Bytes batch;
        // 300 blocks fill four groups of 64 with 44 left over, or one group of 256 with 44 left
        // over, so full and partial groups both occur.
        for (int i = 0; i < 300; ++i)
            batch.insert(batch.end(), plain.begin(), plain.end());
        engine::des_crypt_blocks(key, batch, engine::DesDirection::Encrypt);
        for (std::size_t at = 0; at < batch.size(); at += 8)
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), batch.begin() + at)) << c.key << " block " << at / 8;
    }
}

TEST(Des, KeyBlockIsTheTextThenZeroBytes)
{
    // A key formed after a longer one keeps nothing of it.
    (void)engine::des_key_block("LANGERSCHLUESSEL");
    EXPECT_EQ(engine::des_key_block("abc"), (engine::DesKeyBlock { 'a', 'b', 'c', 0, 0, 0, 0, 0 }));
    EXPECT_EQ(engine::des_key_block("ABCDEFGHIJ"), (engine::DesKeyBlock { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H' }));
    // The ninth character has no effect: both passwords lead to the same subkeys.
    auto nine = engine::des_set_key("ABCDEFGHI");
    auto eight = engine::des_set_key("ABCDEFGH");
    EXPECT_EQ(nine.subkeys, eight.subkeys);

    // Into storage that held a longer key: the subkeys of the key block alone.
    engine::DesKeySchedule held;
    engine::des_set_key("LANGERSCHLUESSEL", held);
    // Writing into the same storage again must replace the whole schedule; a subkey kept from the
    // longer password would break the comparison below.
    engine::des_set_key("abc", held);
    EXPECT_EQ(held.subkeys, engine::des_key_schedule(engine::des_key_block("abc")).subkeys);
}

TEST(Des, PasswordsDifferingOnlyInParityBitsEncryptAlike)
{
    const std::uint8_t plain[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    std::uint8_t first[8];
    std::uint8_t second[8];
    std::uint8_t other[8];
    engine::des_block(plain, first, "Passwort", true);
    // For example P is 0x50 and Q is 0x51. DES drops the lowest bit of each key byte, so both
    // passwords give the same subkeys.
    engine::des_block(plain, second, "Q`rrvnsu", true);   // every lowest bit flipped
    // R is 0x52 and differs from P in the second lowest bit, which does enter the subkeys.
    engine::des_block(plain, other, "Rasswort", true);    // a bit that counts
    EXPECT_TRUE(std::equal(first, first + 8, second));
    EXPECT_FALSE(std::equal(first, first + 8, other));
}

TEST(Des, DesBlockRoundTrip)
{
    // The zero bytes at the end are data like the rest: all eight bytes are encrypted and must
    // come back.
    const std::uint8_t secret[8] = { 'g', 'e', 'h', 'e', 'i', 'm', 0, 0 };
    std::uint8_t stored[8];
    std::uint8_t back[8];
    engine::des_block(secret, stored, "Schluess", true);
    EXPECT_FALSE(std::equal(secret, secret + 8, stored));
    engine::des_block(stored, back, "Schluess", false);
    EXPECT_TRUE(std::equal(secret, secret + 8, back));
}

// Every batch path against the single-block cipher, for counts around the lane widths.
TEST(Des, BatchPathsEqualSingleBlocks)
{
    std::mt19937 random(11);
    // One below, at and one above 64 and 256 blocks, where a path changes between full groups and
    // a remainder.
    const std::size_t counts[] = { 1, 2, 63, 64, 65, 255, 256, 257, 511, 1000 };
    for (std::size_t count : counts) {
        // A password of one to eight equal letters, so short, zero-filled keys are covered too.
        auto key = engine::des_set_key(std::string(1 + random() % 8, static_cast<char>('A' + random() % 26)));
        for (auto direction : { engine::DesDirection::Encrypt, engine::DesDirection::Decrypt }) {
            Bytes data = random_bytes(count * 8 + 3, random);   // a trailing piece stays as it is
            Bytes expected = data;
            engine::des_batch_paths::single_blocks(key, expected, direction);
            // The reference must leave the three odd bytes alone. As the later comparisons take in
            // the whole buffer, they demand the same of each batch path.
            EXPECT_TRUE(std::equal(data.end() - 3, data.end(), expected.end() - 3));

            Bytes portable = data;
            engine::des_batch_paths::bitsliced64(key, portable, direction);
            EXPECT_EQ(portable, expected) << count;
            // The 256-lane path runs only where the processor offers AVX2.
            if (engine::des_batch_paths::avx2_available()) {
                Bytes wide = data;
                engine::des_batch_paths::bitsliced256(key, wide, direction);
                EXPECT_EQ(wide, expected) << count;
            }
            Bytes chosen = data;
            engine::des_crypt_blocks(key, chosen, direction);
            EXPECT_EQ(chosen, expected) << count;
        }
    }
}

// An independent implementation on random data: the openssl command.
TEST(Des, AgreesWithOpensslOnRandomData)
{
    // A trial run on empty input shows whether DES can be used at all. It belongs to the legacy
    // provider, and once a provider is named, the default one has to be named as well.
    if (std::system("openssl enc -des-ecb -nopad -provider legacy -provider default -K 0000000000000000 "
                    "-in /dev/null -out /dev/null 2>/dev/null") != 0)
        GTEST_SKIP() << "openssl with the legacy provider is not available";
    // The process number keeps test runs that go on at the same time out of each other's files.
    auto directory = std::filesystem::temp_directory_path() / ("vorlex-des-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::mt19937 random(2024);
    const char* keys[] = { "0123456789ABCDEF", "FEDCBA9876543210", "133457799BBCDFF1", "A1B2C3D4E5F60718" };
    for (const char* key : keys) {
        // A whole number of blocks is required, as -nopad makes openssl refuse a partial one.
        Bytes data = random_bytes(8 * 700, random);
        {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before openssl opens the file.
            std::ofstream(directory / "plain", std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        }
        std::string command = "openssl enc -des-ecb -nopad -provider legacy -provider default -K " + std::string(key)
            + " -in " + (directory / "plain").string() + " -out " + (directory / "cipher").string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(directory / "cipher", std::ios::binary);
        Bytes expected { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };

        Bytes ours = data;
        // ECB encrypts each block by itself, which is what allows a direct comparison with the
        // batch function.
        engine::des_crypt_blocks(schedule_of(key), ours, engine::DesDirection::Encrypt);
        EXPECT_EQ(ours, expected) << key;
    }
    std::filesystem::remove_all(directory);
}

}
