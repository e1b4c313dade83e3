#include "engine/archive/des_file.h"
#include "engine/archive/zuvore_file.h"

#include "tests/engine/archive/cipher_file_fixture.h"

namespace {

using engine::PadCheck;

// What the pad bytes of a decryption say, for each cipher framing run
// straight on a file: the right password always passes, a wrong one is
// caught at the rates the documentation gives.
class PadCheckTest : public CipherFileTest {
protected:
    Bytes encrypt(bool des, const Bytes& input, const std::string& password)
    {
        return run(input, [&](auto& source, auto& destination, auto& remaining, auto& done) {
                   return des ? engine::des_file(source, destination, password, true, remaining, done, 1)
                              : engine::srotor_encrypt(source, destination, password, remaining, done, 1);
               }).stored;
    }
    PadCheck decrypt(bool des, const Bytes& stored, const std::string& password)
    {
        PadCheck check = PadCheck::NotChecked;
        Outcome outcome = run(stored, [&](auto& source, auto& destination, auto& remaining, auto& done) {
            return des ? engine::des_file(source, destination, password, false, remaining, done, 1, &check)
                       : engine::srotor_decrypt(source, destination, password, remaining, done, 1, &check);
        });
        EXPECT_EQ(outcome.result, 0);
        return check;
    }

    // The share of `tries` wrong passwords of `length` characters that the pad bytes catch.
    double caught_share(bool des, std::size_t file_length, std::size_t password_length, int tries)
    {
        Bytes stored = encrypt(des, random_bytes(file_length, 5), std::string(password_length, 'k'));
        std::mt19937 random(11);
        int caught = 0;
        for (int i = 0; i < tries; ++i) {
            std::string wrong;
            while (wrong.size() < password_length)
                wrong += static_cast<char>('!' + random() % 90);
            if (wrong == std::string(password_length, 'k'))
                continue;
            caught += decrypt(des, stored, wrong) == PadCheck::Differs ? 1 : 0;
        }
        return static_cast<double>(caught) / tries;
    }
};

TEST_F(PadCheckTest, TheRightPasswordPassesAndFilesWithoutPadBytesAreNotChecked)
{
    struct Case {
        bool des;
        std::size_t length;
        PadCheck expected;
    };
    const Case cases[] = {
        { true, 1, PadCheck::Matches },      { true, 7, PadCheck::Matches },
        { true, 8, PadCheck::NotChecked },   { true, 9, PadCheck::Matches },
        { true, 65537, PadCheck::Matches },  { true, 65536, PadCheck::NotChecked },
        { false, 1, PadCheck::Matches },     { false, 127, PadCheck::Matches },
        { false, 128, PadCheck::NotChecked }, { false, 129, PadCheck::Matches },
        { false, 65537, PadCheck::Matches }, { false, 65536, PadCheck::NotChecked },
    };
    for (const auto& c : cases) {
        Bytes stored = encrypt(c.des, random_bytes(c.length, 3), "Passwort");
        EXPECT_EQ(decrypt(c.des, stored, "Passwort"), c.expected) << c.des << " " << c.length;
    }
}

TEST_F(PadCheckTest, OurDesPadBytesPassAtEveryHundredthOfASecond)
{
    // Seven pad bytes each; between them the clock moves on by 37 hundredths, so all hundred values occur.
    for (std::uint32_t start = 0; start < 100; ++start) {
        clock.next = start;
        Bytes stored = encrypt(true, random_bytes(1, start), "uhr");
        EXPECT_EQ(decrypt(true, stored, "uhr"), PadCheck::Matches) << start;
    }
}

TEST_F(PadCheckTest, AZuvoreFormThatIsNotExactlyItsBlocksIsNotChecked)
{
    Bytes stored = encrypt(false, random_bytes(100, 4), "Passwort");
    ASSERT_EQ(stored.size(), 132u);
    Bytes longer = stored;
    longer.insert(longer.end(), 128, 0x55);   // a file that grew while it was read ends elsewhere
    Bytes shorter(stored.begin(), stored.end() - 1);
    EXPECT_EQ(decrypt(false, longer, "anders"), PadCheck::NotChecked);
    EXPECT_EQ(decrypt(false, shorter, "anders"), PadCheck::NotChecked);
    EXPECT_EQ(decrypt(false, stored, "anders"), PadCheck::Differs);
}

TEST_F(PadCheckTest, ADesFormWithoutItsCountByteAloneIsNotChecked)
{
    Bytes stored = encrypt(true, random_bytes(3, 4), "Passwort");
    ASSERT_EQ(stored.size(), 9u);
    Bytes no_count(stored.begin(), stored.end() - 1);
    Bytes bad_count = stored;
    bad_count[8] = 0;   // the count byte behind the block
    EXPECT_EQ(decrypt(true, no_count, "anders"), PadCheck::NotChecked);
    EXPECT_EQ(decrypt(true, bad_count, "anders"), PadCheck::NotChecked);
}

TEST_F(PadCheckTest, WrongPasswordsAreCaughtAtTheDocumentedRates)
{
    struct Case {
        bool des;
        std::size_t file_length;
        std::size_t password_length;
        int tries;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        { true, 7, 6, 400, 0.53, 0.69 },    // one pad byte: 1 - 100/256, about 61 %
        { true, 1, 6, 150, 0.98, 1.0 },     // seven: 1 - (100/256)^7, about 99.9 %
        { false, 127, 5, 150, 0.98, 1.0 },  // one pad byte: 1 - 1/256
        { false, 300, 1, 90, 0.30, 0.90 },  // one character: many keys give the same keystream
    };
    for (const auto& c : cases) {
        double share = caught_share(c.des, c.file_length, c.password_length, c.tries);
        EXPECT_GE(share, c.lowest) << c.des << " " << c.file_length << " " << c.password_length;
        EXPECT_LE(share, c.highest) << c.des << " " << c.file_length << " " << c.password_length;
    }
}

}
