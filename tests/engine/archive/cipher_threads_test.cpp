#include "engine/archive/des_file.h"
#include "engine/archive/internal/cipher_pipeline.h"
#include "engine/archive/zuvore_file.h"

#include "tests/engine/archive/cipher_file_fixture.h"

#include <fstream>

namespace {

using engine::CipherThreads;

const std::string password = "Schl7";

// The framings with and without their worker thread: the same bytes, the same
// reports in the same order, the same messages, at every batch boundary.
class CipherThreadsTest : public CipherFileTest {
protected:
    void TearDown() override
    {
        engine::set_cipher_threads(CipherThreads::Automatic);
        CipherFileTest::TearDown();
    }

    struct Framing {
        const char* name;
        Cipher encrypt;
        Cipher decrypt;
    };

    static std::vector<Framing> framings()
    {
        return {
            { "DES",
              [](auto& source, auto& destination, auto& remaining, auto& done) {
                  return engine::des_file(source, destination, password, true, remaining, done, 4711);
              },
              [](auto& source, auto& destination, auto& remaining, auto& done) {
                  return engine::des_file(source, destination, password, false, remaining, done, 4711);
              } },
            { "Z-Uvore",
              [](auto& source, auto& destination, auto& remaining, auto& done) {
                  return engine::srotor_encrypt(source, destination, password, remaining, done, 4711);
              },
              [](auto& source, auto& destination, auto& remaining, auto& done) {
                  return engine::srotor_decrypt(source, destination, password, remaining, done, 4711);
              } },
        };
    }

    // One run with the thread choice, from the same clock reading (DES pad bytes), with the abort flag down.
    Outcome run_on(CipherThreads threads, const Bytes& input, const Cipher& cipher)
    {
        engine::set_cipher_threads(threads);
        clock.next = 123456;
        pumps_seen = 0;
        state::operation_state().abort_flag = false;
        Outcome outcome = run(input, cipher);
        outcome_messages = ui.messages();
        outcome_abort_flag = state::operation_state().abort_flag;
        return outcome;
    }

    // Runs both ways and expects the same outcome; returns the one-thread outcome.
    Outcome expect_same(const Bytes& input, const Cipher& cipher, const std::string& what)
    {
        Outcome one = run_on(CipherThreads::One, input, cipher);
        auto one_messages = outcome_messages;
        bool one_abort_flag = outcome_abort_flag;
        Outcome two = run_on(CipherThreads::Two, input, cipher);
        EXPECT_EQ(two.result, one.result) << what;
        EXPECT_TRUE(two.stored == one.stored) << what << ": " << two.stored.size() << " bytes, " << one.stored.size()
                                              << " with one thread";
        EXPECT_EQ(two.reports, one.reports) << what;
        EXPECT_EQ(two.done, one.done) << what;
        EXPECT_EQ(two.remaining, one.remaining) << what;
        EXPECT_EQ(outcome_messages, one_messages) << what;
        EXPECT_EQ(outcome_abort_flag, one_abort_flag) << what;
        return one;
    }

    std::vector<std::string> outcome_messages;
    bool outcome_abort_flag = false;
};

constexpr std::size_t first_batch = 64 * 1024;
// The worker starts with the batch read ahead after this many bytes, if it is full; then batches grow.
constexpr std::size_t start = engine::worker_start_size + first_batch;
constexpr std::size_t batch = engine::pipeline_batch_size;

TEST_F(CipherThreadsTest, SameBytesAndReportsAroundEveryBatchBoundary)
{
    const std::size_t sizes[] = {
        first_batch - 1, first_batch, first_batch + 1,   2 * first_batch + 9,
        start - 8,       start,       start + 1,         start + batch + 9, start + 2 * batch + 129,
    };
    for (const auto& framing : framings()) {
        for (std::size_t size : sizes) {
            const std::string what = std::string(framing.name) + " " + std::to_string(size) + " bytes";
            Bytes input = random_bytes(size, static_cast<unsigned>(size));
            Outcome encrypted = expect_same(input, framing.encrypt, what + ", encrypted");
            ASSERT_EQ(encrypted.result, 0) << what;
            Outcome decrypted = expect_same(encrypted.stored, framing.decrypt, what + ", decrypted");
            EXPECT_EQ(decrypted.result, 0) << what;
            EXPECT_TRUE(decrypted.stored == input) << what;
        }
    }
}

// A cancel while the worker holds the next batch: what was written before the report stays, nothing after.
TEST_F(CipherThreadsTest, AbortAtAReportStopsAtTheSamePlace)
{
    Bytes input = random_bytes(start + 2 * batch + 1000, 21);
    for (const auto& framing : framings()) {
        Bytes stored = run_on(CipherThreads::One, input, framing.encrypt).stored;
        // Read alone, read ahead, with the worker in its first and last batch, and at the final
        // reports (1051 for DES, 1236 for Z-Uvore).
        for (int report : { 3, 600, 900, 1040, 1051, 1236 }) {
            const std::string what = std::string(framing.name) + " report " + std::to_string(report);
            abort_at_report(report);
            Outcome encrypted = expect_same(input, framing.encrypt, what + ", encrypting");
            Outcome decrypted = expect_same(stored, framing.decrypt, what + ", decrypting");
            if (report <= 1040) {
                EXPECT_EQ(encrypted.result, 1) << what;
                EXPECT_EQ(decrypted.result, 1) << what;
            }
        }
    }
}

// A source that grows while it is encrypted is read where the loop without a worker reads it:
// Z-Uvore refuses it, DES stores what it found, both the same way with and without the worker.
TEST_F(CipherThreadsTest, SourceGrowingAtEachReport)
{
    ui.on_pump = [this] {
        std::ofstream(drive.root() / "IN", std::ios::binary | std::ios::app) << "more";
    };
    for (const auto& framing : framings()) {
        for (std::size_t size : { first_batch + 512, start + 2048, start + batch + 2048, start + 2 * batch }) {
            const std::string what = std::string(framing.name) + " " + std::to_string(size) + " bytes";
            Outcome encrypted = expect_same(random_bytes(size, 5), framing.encrypt, what);
            EXPECT_EQ(encrypted.result, framing.name == std::string("DES") ? 0 : 1) << what;
        }
    }
}

}
