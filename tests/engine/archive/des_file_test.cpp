/*
 * Runs engine::des_file in both directions over the scratch files of CipherFileTest and checks the
 * stored form: the file in blocks of 8 bytes, the last one padded, then one byte that counts the
 * real bytes in that last block. The other tests follow the progress reports, an abort, damaged
 * input and failing reads and writes. The fixture's run clears the recorded messages and reports
 * but not the abort flag or pumps_seen, so a test that aborts or fails has to reset these before
 * its next run.
 */
#include "engine/crypto/des.h"
#include "engine/archive/des_file.h"

#include "tests/engine/archive/cipher_file_fixture.h"

namespace {

const std::string password = "Geheim";

class DesFile : public CipherFileTest {
protected:
    Outcome encrypt(const Bytes& input)
    {
        return run(input, [](auto& source, auto& destination, auto& remaining, auto& done) {
            return engine::des_file(source, destination, password, true, remaining, done, 4711);
        });
    }
    Outcome decrypt(const Bytes& stored)
    {
        return run(stored, [](auto& source, auto& destination, auto& remaining, auto& done) {
            return engine::des_file(source, destination, password, false, remaining, done, 4711);
        });
    }
};

TEST_F(DesFile, StoredSizesCountByteAndRoundTrip)
{
    // The stored size is the length rounded up to a multiple of 8, plus 1. A length of 9 gives 16
    // + 1 = 17 with count 1; a length of 8 gives 9 with count 8, since a full last block counts as
    // 8 and not as 0.
    struct Case {
        std::size_t length;
        std::size_t stored;
        std::uint8_t count;
    };
    // Around a block, a chunk, a report and the batch of 64 KiB read at once.
    const Case cases[] = {
        { 1, 9, 1 },         { 7, 9, 7 },         { 8, 9, 8 },         { 9, 17, 1 },
        { 511, 513, 7 },     { 512, 513, 8 },     { 513, 521, 1 },     { 2560, 2561, 8 },
        { 2561, 2569, 1 },   { 65535, 65537, 7 }, { 65536, 65537, 8 }, { 65537, 65545, 1 },
        { 131077, 131081, 5 }, { 200003, 200009, 3 },
    };
    for (const auto& c : cases) {
        Bytes input = random_bytes(c.length, static_cast<unsigned>(c.length));
        Outcome encrypted = encrypt(input);
        ASSERT_EQ(encrypted.result, 0) << c.length;
        // This has to be an ASSERT, because back() below must not be called on an empty vector.
        ASSERT_EQ(encrypted.stored.size(), c.stored) << c.length;
        EXPECT_EQ(encrypted.stored.back(), c.count) << c.length;

        // The blocks are the file's blocks, each encrypted on its own.
        Bytes expected(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(c.length / 8 * 8));
        // Only the whole blocks of the input are compared, as a partial last block also holds pad
        // bytes taken from the clock. For 513 bytes that is 513 / 8 * 8 = 512; for fewer than 8
        // bytes nothing is left to compare.
        engine::des_batch_paths::single_blocks(engine::des_set_key(password), expected, engine::DesDirection::Encrypt);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), encrypted.stored.begin())) << c.length;

        Outcome decrypted = decrypt(encrypted.stored);
        EXPECT_EQ(decrypted.result, 0);
        EXPECT_EQ(decrypted.stored, input) << c.length;
    }
}

TEST_F(DesFile, PadBytesAreTheMillisecondsOfTheTimeOfDay)
{
    // 13 bytes fill one block and 5 bytes of the second, which leaves three pad bytes, each from
    // its own clock reading 37 hundredths after the last. Only the low byte of the milliseconds is
    // kept: 900 is 0x384 and gives 0x84.
    Bytes input = random_bytes(13, 1);
    clock.next = 8639990;   // 99 hundredths: 990 ms, then the day's first hundredths
    Outcome encrypted = encrypt(input);
    ASSERT_EQ(encrypted.stored.size(), 17u);
    Bytes last(encrypted.stored.begin() + 8, encrypted.stored.begin() + 16);
    engine::des_decrypt_block(engine::des_set_key(password), last.data(), last.data());
    // 8639990 % 100 = 90 -> 900 -> 0x84; then 8640027 % 100 = 27 -> 270 -> 0x0E; then 64 -> 640 -> 0x80.
    EXPECT_EQ(Bytes(last.begin() + 5, last.end()), (Bytes { 0x84, 0x0E, 0x80 }));
    EXPECT_TRUE(std::equal(input.begin() + 8, input.end(), last.begin()));
}

TEST_F(DesFile, ReportsEveryFifthChunkAndAtTheEnd)
{
    // 100 bytes are a single chunk and get the final report only. 2400 and 2560 bytes both end in
    // the fifth chunk, so the same numbers are reported twice. 5220 bytes report at 2560, 5120 and
    // 5220, and 70000 goes beyond one batch of 64 KiB.
    for (std::size_t length : { std::size_t { 100 }, std::size_t { 2400 }, std::size_t { 2560 }, std::size_t { 5220 },
                                std::size_t { 70000 } }) {
        Outcome encrypted = encrypt(random_bytes(length, 3));
        EXPECT_EQ(encrypted.reports, expected_reports(512, 5, length)) << length;
        EXPECT_EQ(encrypted.done, length);
        EXPECT_EQ(encrypted.remaining, grand_total - length);

        std::size_t stored = encrypted.stored.size();
        Outcome decrypted = decrypt(encrypted.stored);
        // Decrypting counts the bytes read, with padding and count byte: 105 for an input of 100.
        EXPECT_EQ(decrypted.reports, expected_reports(512, 5, stored)) << length;
        EXPECT_EQ(decrypted.done, stored);
    }
}

// An abort at a report leaves exactly what was written before that chunk, and nothing reported after it.
TEST_F(DesFile, AbortAtAReportStopsAtOnce)
{
    Bytes input = random_bytes(140000, 9);
    Outcome whole = encrypt(input);
    ASSERT_EQ(whole.result, 0);
    // A batch of 64 KiB holds 128 chunks, so reports 1 and 2 fall in the first batch, while 26 and
    // 27, at chunks 130 and 135, fall in the second.
    for (int report : { 1, 2, 26, 27 }) {
        pumps_seen = 0;
        abort_at_report(report);
        Outcome encrypted = encrypt(input);
        // Report 2 comes at chunk 10, before that chunk is written, so 9 * 512 = 4608 bytes are in
        // the file.
        std::size_t chunk = 5 * static_cast<std::size_t>(report);
        EXPECT_EQ(encrypted.result, 1);
        EXPECT_EQ(encrypted.reports.size(), static_cast<std::size_t>(report));
        EXPECT_EQ(encrypted.stored, Bytes(whole.stored.begin(), whole.stored.begin() + static_cast<std::ptrdiff_t>((chunk - 1) * 512)))
            << report;

        // The hook set above is still in place and fires when the count equals the report number,
        // so the count must start again from 0 and the flag must be lowered.
        pumps_seen = 0;
        state::operation_state().abort_flag = false;
        // A block is held back until more data shows that it is not the last, because the count
        // byte may still cut it. At report 1 that leaves 4 * 512 - 8 = 2040 bytes written.
        Outcome decrypted = decrypt(whole.stored);
        EXPECT_EQ(decrypted.result, 1);
        EXPECT_EQ(decrypted.reports.size(), static_cast<std::size_t>(report));
        // Every block before the chunk but the last one, which is still held.
        EXPECT_EQ(decrypted.stored, Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>((chunk - 1) * 512 - 8)))
            << report;
        state::operation_state().abort_flag = false;
    }
}

TEST_F(DesFile, DamagedStoredForms)
{
    Bytes input = random_bytes(16, 4);
    Bytes blocks = encrypt(input).stored;
    // Without the count byte these are two full blocks with no padding, to which each case adds
    // its own ending.
    blocks.pop_back();
    struct Case {
        const char* what;
        Bytes stored;
        Bytes expected;
    };
    auto with_count = [&](std::uint8_t count) {
        Bytes stored = blocks;
        stored.push_back(count);
        return stored;
    };
    // The count is brought into the range 1 to 8, so 3 gives 8 + 3 = 11 bytes and 0 gives 9. None
    // of these forms is an error: the result stays 0 and only the length of the output differs.
    const Case cases[] = {
        { "count byte 3 cuts the last block", with_count(3), Bytes(input.begin(), input.begin() + 11) },
        { "count byte 0 is taken as 1", with_count(0), Bytes(input.begin(), input.begin() + 9) },
        { "count byte 200 is taken as 8", with_count(200), input },
        { "no count byte leaves the last block unwritten", blocks, Bytes(input.begin(), input.begin() + 8) },
        { "a count byte alone writes nothing", Bytes { 5 }, Bytes {} },
    };
    for (const auto& c : cases) {
        Outcome decrypted = decrypt(c.stored);
        EXPECT_EQ(decrypted.result, 0) << c.what;
        EXPECT_EQ(decrypted.stored, c.expected) << c.what;
    }
}

TEST_F(DesFile, EveryShortWriteIsReportedAndStops)
{
    Bytes input = random_bytes(20000, 5);
    // An empty plan lets both clean runs succeed while their writes are counted; the share of the
    // decryption is the difference.
    platform::faults::install({});
    Outcome clean = encrypt(input);
    const int write_points = platform::faults::writes_seen();
    Outcome clean_decrypt = decrypt(clean.stored);
    const int decrypt_points = platform::faults::writes_seen() - write_points;
    ASSERT_GT(write_points, 1);
    for (bool encrypting : { true, false }) {
        for (int point = 1; point <= (encrypting ? write_points : decrypt_points); ++point) {
            // The round before left the abort flag up. The total is then set again, as in SetUp.
            state::reset_operation_state();
            state::operation_state().selection_total = grand_total;
            platform::faults::Plan plan;
            plan.short_write_at = point;
            platform::faults::install(plan);
            ui.clear();
            Outcome failed = encrypting ? encrypt(input) : decrypt(clean.stored);
            EXPECT_EQ(failed.result, 1) << point;
            EXPECT_TRUE(state::operation_state().abort_flag);
            EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" });
        }
    }
}

TEST_F(DesFile, FailedReadIsReportedAndStops)
{
    platform::faults::Plan plan;
    // The suffix fits C:\IN but not C:\OUT, so only the source fails.
    plan.unreadable_path_suffix = "IN";
    platform::faults::install(plan);
    for (bool encrypting : { true, false }) {
        state::operation_state().abort_flag = false;
        ui.clear();
        // 105 is the stored size of 100 bytes (104 + 1). The content does not matter, as the read
        // fails first.
        Outcome failed = encrypting ? encrypt(random_bytes(100, 6)) : decrypt(random_bytes(105, 6));
        EXPECT_EQ(failed.result, 1);
        EXPECT_TRUE(state::operation_state().abort_flag);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Lesen der Datei !" });
        EXPECT_TRUE(failed.stored.empty());
    }
}

}
