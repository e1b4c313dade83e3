/*
 * Runs the Z-Uvore cipher from file to file and checks the stored form: four length bytes, lowest
 * first, then blocks of 128 bytes, the last one filled up with pad bytes. The expected blocks are
 * worked out separately from the pad generator and the rotor state, so the framing is compared
 * with something other than itself. The later tests cover the progress reports, the abort flag
 * that a report can set, and failing reads and writes, where the result must be 1.
 */
#include "engine/crypto/zuvore.h"
#include "engine/archive/zuvore_file.h"
#include "engine/crypto/zuvore_pad.h"

#include "tests/engine/archive/cipher_file_fixture.h"

#include <fstream>

namespace {

const std::string password = "Uvo";   // length 3: the start index N mod 3 varies with N

class ZuvoreFile : public CipherFileTest {
protected:
    Outcome encrypt(const Bytes& input, const std::string& key = password)
    {
        return run(input, [key](auto& source, auto& destination, auto& remaining, auto& done) {
            return engine::srotor_encrypt(source, destination, key, remaining, done, 4711);
        });
    }
    Outcome decrypt(const Bytes& stored)
    {
        return run(stored, [](auto& source, auto& destination, auto& remaining, auto& done) {
            return engine::srotor_decrypt(source, destination, password, remaining, done, 4711);
        });
    }

    // The stored blocks worked out step by step from the plain data and its pad.
    static Bytes expected_blocks(Bytes plain, std::uint32_t length)
    {
        // The generator starts from the length alone, so the same file gives the same pad bytes
        // each time. 300 bytes take 84 of them to reach 384; an empty file takes none and has no
        // blocks.
        engine::ZuvorePad pad(length);
        while (plain.size() % 128 != 0)
            plain.push_back(pad.next());
        auto state = engine::RotorState::from_password(password);
        // The start index depends on the file length: with a key of three, 199 starts at 1, 200 at
        // 2 and 201 at 0.
        state.rotor_index = length % state.rotor_length;
        // One state runs through all the blocks, so they have to be combined in file order.
        for (std::size_t at = 0; at < plain.size(); at += 128)
            engine::combine_block(state, std::span<std::uint8_t, 128>(plain.data() + at, 128));
        return plain;
    }
};

TEST_F(ZuvoreFile, StoredFormLengthFieldBlocksAndRoundTrip)
{
    // stored is 4 plus the length rounded up to whole blocks: 129 gives 4 + 256 = 260.
    struct Case {
        std::size_t length;
        std::size_t stored;
    };
    // Around a block, a report and the 64 KiB batch read at once; 199/200/201 start at each key position.
    const Case cases[] = {
        { 0, 4 },          { 1, 132 },        { 128, 132 },      { 129, 260 },      { 199, 260 },
        { 200, 260 },      { 201, 260 },      { 300, 388 },      { 2176, 2180 },    { 65535, 65540 },
        { 65536, 65540 },  { 65537, 65668 },  { 140001, 140036 },
    };
    for (const auto& c : cases) {
        Bytes input = random_bytes(c.length, static_cast<unsigned>(c.length) + 1);
        Outcome encrypted = encrypt(input);
        ASSERT_EQ(encrypted.result, 0) << c.length;
        ASSERT_EQ(encrypted.stored.size(), c.stored) << c.length;
        Bytes field(encrypted.stored.begin(), encrypted.stored.begin() + 4);
        // The lengths here stay below 2^24, so the fourth byte is 0. 140001 is 0x0222E1 and is
        // stored as E1 22 02 00.
        EXPECT_EQ(field, (Bytes { std::uint8_t(c.length), std::uint8_t(c.length >> 8), std::uint8_t(c.length >> 16), 0 }));
        EXPECT_EQ(Bytes(encrypted.stored.begin() + 4, encrypted.stored.end()),
                  expected_blocks(input, static_cast<std::uint32_t>(c.length)))
            << c.length;

        Outcome decrypted = decrypt(encrypted.stored);
        EXPECT_EQ(decrypted.result, 0);
        EXPECT_EQ(decrypted.stored, input) << c.length;
    }
}

TEST_F(ZuvoreFile, PadBytesComeFromTheGeneratorAndEncryptingTwiceGivesTheSameBytes)
{
    Bytes input = random_bytes(129, 8);
    Outcome first = encrypt(input);
    Outcome second = encrypt(input);
    EXPECT_EQ(first.stored, second.stored);

    // Undo the keystream: block 2 holds the last byte and 127 pad bytes.
    Bytes blocks(first.stored.begin() + 4, first.stored.end());
    auto state = engine::RotorState::from_password(password);
    // The index has to be set before combining, just as for encryption, or the keystream would not
    // line up.
    state.rotor_index = 129 % 3;
    // Combining with the same keystream a second time gives the plain bytes back, so one function
    // serves both directions.
    engine::combine_blocks(state, blocks);
    engine::ZuvorePad pad(129);
    for (std::size_t at = 129; at < 256; ++at)
        ASSERT_EQ(blocks[at], pad.next()) << at;
    EXPECT_EQ(Bytes(blocks.begin(), blocks.begin() + 129), input);
}

TEST_F(ZuvoreFile, TheLengthFieldDecidesHowMuchIsWritten)
{
    Bytes input = random_bytes(300, 10);
    Bytes three_blocks = encrypt(input).stored;
    ASSERT_EQ(three_blocks.size(), 4u + 3 * 128);
    Bytes four_blocks = three_blocks;
    // What these bytes hold does not matter: the length field says 300, which the first three
    // blocks already cover.
    Bytes extra = random_bytes(128, 11);
    four_blocks.insert(four_blocks.end(), extra.begin(), extra.end());
    Bytes short_last = three_blocks;
    // Two whole blocks and 20 bytes of the third remain, so 256 + 20 = 276 bytes come out although
    // the length field says 300.
    short_last.resize(4 + 2 * 128 + 20);

    struct Case {
        const char* what;
        Bytes stored;
        Bytes expected;
    };
    const Case cases[] = {
        { "three blocks", three_blocks, input },
        { "a block more than needed yields nothing", four_blocks, input },
        { "a short last block yields only what it holds", short_last, Bytes(input.begin(), input.begin() + 276) },
    };
    for (const auto& c : cases) {
        Outcome decrypted = decrypt(c.stored);
        EXPECT_EQ(decrypted.result, 0) << c.what;
        EXPECT_EQ(decrypted.stored, c.expected) << c.what;
    }
}

TEST_F(ZuvoreFile, ReportsEverySeventeenthBlockAndAtTheEnd)
{
    // A report is due every 17 * 128 = 2176 bytes: 50 stays below the first, 2176 hits it exactly,
    // 4402 is two of them and 50 bytes, and 70000 goes beyond one batch of 64 KiB.
    for (std::size_t length : { std::size_t { 50 }, std::size_t { 2176 }, std::size_t { 4402 }, std::size_t { 70000 } }) {
        Outcome encrypted = encrypt(random_bytes(length, 12));
        EXPECT_EQ(encrypted.reports, expected_reports(128, 17, length)) << length;

        std::size_t blocks_bytes = encrypted.stored.size() - 4;
        Outcome decrypted = decrypt(encrypted.stored);
        // Decryption counts the four length bytes as done before the first block, hence the start
        // at 4.
        EXPECT_EQ(decrypted.reports, expected_reports(128, 17, blocks_bytes, 4)) << length;
        EXPECT_EQ(decrypted.done, encrypted.stored.size());
    }
}

TEST_F(ZuvoreFile, AbortAtAReportStopsAtOnce)
{
    Bytes input = random_bytes(140000, 13);
    Outcome whole = encrypt(input);
    ASSERT_EQ(whole.result, 0);
    // Reports 30 and 31 come at blocks 510 and 527, on either side of block 512, where the first
    // 64 KiB batch ends.
    for (int report : { 1, 2, 30, 31 }) {
        std::size_t block = 17 * static_cast<std::size_t>(report);
        pumps_seen = 0;
        abort_at_report(report);
        Outcome encrypted = encrypt(input);
        EXPECT_EQ(encrypted.result, 1);
        EXPECT_EQ(encrypted.reports.size(), static_cast<std::size_t>(report));
        // The report comes before its own block is written: an abort at report 1, in block 17,
        // leaves 4 + 16 * 128 = 2052 bytes.
        EXPECT_EQ(encrypted.stored, Bytes(whole.stored.begin(), whole.stored.begin() + static_cast<std::ptrdiff_t>(4 + (block - 1) * 128)))
            << report;

        // The abort is still armed and goes by this count, so starting again at 0 makes it strike
        // at the same report of the decryption.
        pumps_seen = 0;
        state::operation_state().abort_flag = false;
        Outcome decrypted = decrypt(whole.stored);
        EXPECT_EQ(decrypted.result, 1);
        EXPECT_EQ(decrypted.reports.size(), static_cast<std::size_t>(report));
        // The same 16 blocks as for encryption at report 1, but without the four length bytes:
        // 2048 bytes.
        EXPECT_EQ(decrypted.stored, Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>((block - 1) * 128)))
            << report;
        state::operation_state().abort_flag = false;
    }
}

TEST_F(ZuvoreFile, AbortAtTheFinalReportIsTheResult)
{
    // 100 bytes make a single block, so the first report is also the final one. All 132 bytes are
    // written by then, and the result must still be 1.
    abort_at_report(1);
    Outcome encrypted = encrypt(random_bytes(100, 14));
    EXPECT_EQ(encrypted.result, 1);
    EXPECT_EQ(encrypted.stored.size(), 132u);
}

TEST_F(ZuvoreFile, EveryShortWriteIsReportedAndStops)
{
    Bytes input = random_bytes(20000, 15);
    // An empty plan fails nothing but lets the writes be counted, which gives the number of points
    // to try below.
    platform::faults::install({});
    Outcome clean = encrypt(input);
    const int write_points = platform::faults::writes_seen();
    decrypt(clean.stored);
    // The count runs on from the encryption, so its share is taken off.
    const int decrypt_points = platform::faults::writes_seen() - write_points;
    // Guards the loop below: with no writes counted it would try no points and pass.
    ASSERT_GT(write_points, 1);
    for (bool encrypting : { true, false }) {
        for (int point = 1; point <= (encrypting ? write_points : decrypt_points); ++point) {
            // The write that failed in the round before left the abort flag set; the reset also
            // makes it necessary to set selection_total again.
            state::reset_operation_state();
            state::operation_state().selection_total = grand_total;
            platform::faults::Plan plan;
            plan.short_write_at = point;
            platform::faults::install(plan);
            Outcome failed = encrypting ? encrypt(input) : decrypt(clean.stored);
            EXPECT_EQ(failed.result, 1) << point;
            EXPECT_TRUE(state::operation_state().abort_flag);
            EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" });
        }
    }
}

TEST_F(ZuvoreFile, FailedReadIsReportedAndStops)
{
    platform::faults::Plan plan;
    // The source file is called IN, so reading fails while the output can still be written.
    plan.unreadable_path_suffix = "IN";
    platform::faults::install(plan);
    for (bool encrypting : { true, false }) {
        // The encryption round leaves the flag and a message behind, which would otherwise count
        // for the decryption.
        state::operation_state().abort_flag = false;
        ui.clear();
        Outcome failed = encrypting ? encrypt(random_bytes(100, 16)) : decrypt(random_bytes(132, 16));
        EXPECT_EQ(failed.result, 1);
        EXPECT_TRUE(state::operation_state().abort_flag);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Lesen der Datei !" });
    }
}

// The length field is written first; a file that grows meanwhile must not be stored short.
TEST_F(ZuvoreFile, FileGrowingDuringEncryptionFails)
{
    // Each pump during the run adds four bytes to the source, after its length has been stored.
    ui.on_pump = [this] {
        std::ofstream(drive.root() / "IN", std::ios::binary | std::ios::app) << "more";
    };
    // 128 * 17 * 40 = 87040 bytes are more than one batch of 65536, so reports come, and the file
    // grows, while there is still something to read.
    Outcome encrypted = encrypt(random_bytes(128 * 17 * 40, 17));
    EXPECT_EQ(encrypted.result, 1);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Lesen der Datei !" });
}

TEST_F(ZuvoreFile, EmptyPasswordIsRefused)
{
    // The start index is the length modulo the key length, which an empty key cannot give; it has
    // to be refused up front.
    Outcome encrypted = encrypt(random_bytes(10, 18), "");
    EXPECT_EQ(encrypted.result, 1);
    EXPECT_TRUE(state::operation_state().abort_flag);
}

}
