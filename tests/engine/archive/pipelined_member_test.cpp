#include "engine/archive/internal/cipher_pipeline.h"

#include "tests/engine/archive/archive_fixture.h"
#include "tests/support/random_bytes.h"

#include <random>

namespace {

// A member long enough that its cipher runs on the worker thread, cancelled
// while the worker holds a batch: the old archive stays byte for byte, no
// output appears, and no temporary file remains.
class PipelinedMember : public ArchiveFixture {
protected:
    static constexpr std::size_t big_size = 3'000'000;

    void SetUp() override
    {
        ArchiveFixture::SetUp();
        engine::set_cipher_threads(engine::CipherThreads::Two);
        // Temporary files get names, so that one left behind would be seen.
        platform::faults::Plan named;
        named.no_unnamed_files = true;
        platform::faults::install(named);
        state::settings().MT = 1;
        std::filesystem::create_directories(host("C:\\OUT"));
        big = random_bytes(big_size, 3);
        write_file("C:\\BIG.BIN", big);
        write_file("C:\\SMALL.TXT", "klein");
    }
    void TearDown() override
    {
        engine::set_cipher_threads(engine::CipherThreads::Automatic);
        ArchiveFixture::TearDown();
    }

    static Bytes random_bytes(std::size_t count, unsigned seed) { return test_support::random_bytes(count, seed); }

    // Sets the abort flag at the first report past `file_bytes` of the file in hand.
    void cancel_past(std::uint64_t file_bytes)
    {
        ui.on_pump = [this, file_bytes] {
            if (!ui.reports.empty() && ui.reports.back().file_bytes_done > file_bytes)
                state::operation_state().abort_flag = true;
        };
    }

    Bytes big;
};

TEST_F(PipelinedMember, CancelledAddLeavesTheOldArchive)
{
    for (bool des : { true, false }) {
        state::operation_state().use_des = des;
        state::operation_state().append_mode = false;
        ui.on_pump = nullptr;
        ASSERT_EQ(add("C:\\OLD.VX2", { "SMALL.TXT" }), 0);
        const Bytes old_archive = read_file("C:\\OLD.VX2");
        state::operation_state().append_mode = true;
        // In the first of the worker's batches, and near the member's end.
        for (std::uint64_t at : { 2'400'000u, 2'900'000u }) {
            const std::string what = std::string(des ? "DES" : "Z-Uvore") + " cancelled past " + std::to_string(at);
            cancel_past(at);
            add("C:\\OLD.VX2", { "BIG.BIN" });
            EXPECT_TRUE(state::operation_state().abort_flag) << what;
            EXPECT_TRUE(read_file("C:\\OLD.VX2") == old_archive) << what;
            EXPECT_TRUE(temporary_files().empty()) << what;
        }
    }
}

TEST_F(PipelinedMember, CancelledExtractionLeavesNoOutput)
{
    for (bool des : { true, false }) {
        state::operation_state().use_des = des;
        ui.on_pump = nullptr;
        ASSERT_EQ(add("C:\\BIG.VX2", { "BIG.BIN" }), 0);
        const std::uint64_t stored = std::filesystem::file_size(host("C:\\BIG.VX2"));
        // Both for a new output and over an existing one.
        for (bool existing : { false, true }) {
            const std::string what = std::string(des ? "DES" : "Z-Uvore") + (existing ? ", existing output" : ", new output");
            std::filesystem::remove(host("C:\\OUT\\BIG.BIN"));
            if (existing)
                write_file("C:\\OUT\\BIG.BIN", "alt");
            cancel_past(2'600'000);
            extract("C:\\BIG.VX2", { "BIG.BIN" }, { stored });
            EXPECT_TRUE(state::operation_state().abort_flag) << what;
            EXPECT_EQ(files_below(host("C:\\OUT")), existing ? std::vector<std::string> { "BIG.BIN" } : std::vector<std::string> {})
                << what;
            if (existing) {
                EXPECT_EQ(read_file("C:\\OUT\\BIG.BIN"), Bytes({ 'a', 'l', 't' })) << what;
            }
            EXPECT_TRUE(temporary_files().empty()) << what;
        }
        // And the same archive without a cancel gives the file back whole.
        ui.on_pump = nullptr;
        std::filesystem::remove(host("C:\\OUT\\BIG.BIN"));
        EXPECT_EQ(extract("C:\\BIG.VX2", { "BIG.BIN" }, { stored }), 0);
        EXPECT_TRUE(read_file("C:\\OUT\\BIG.BIN") == big);
        std::filesystem::remove(host("C:\\BIG.VX2"));
    }
}

}
