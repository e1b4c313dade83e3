/*
 * Checks what a progress report hands to the user interface, when it lets waiting messages
 * through, and how a cancel comes back to the caller. The arguments are total, remaining and done
 * bytes of the operation, then size and done bytes of the file. The recording interface is never
 * passed to the engine: having the fixture member alive is enough for it to receive the calls. The
 * MT setting and the operation state are global, so the fixture resets both around each test.
 */
#include "engine/context/engine_context.h"

#include "tests/support/recording_engine_ui.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <gtest/gtest.h>

namespace {

class ReportProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        state::reset_operation_state();
        state::settings().MT = 1;
    }
    void TearDown() override
    {
        // One test switches MT off and another raises the abort flag; left behind, either would
        // change how later reports behave.
        state::settings().MT = 1;
        state::reset_operation_state();
    }
    RecordingEngineUi ui;
};

TEST_F(ReportProgress, ReportsCountersAndPercentagesThenLetsMessagesThrough)
{
    EXPECT_EQ(engine::report_progress(1000, 750, 250, 400, 100), 0);
    // The order matters: the figures are shown first, then messages are pumped.
    EXPECT_EQ(ui.calls, (std::vector<std::string> { "progress", "pump" }));
    const engine::ProgressReport expected {
        .bytes_remaining = 750, .bytes_done = 250, .file_bytes_done = 100, .overall_percent = 25, .file_percent = 25
    };
    EXPECT_EQ(ui.reports, std::vector<engine::ProgressReport> { expected });
}

TEST_F(ReportProgress, PercentagesOfLargeAndZeroTotals)
{
    struct Case {
        std::uint64_t total, done, file_size, file_done;
        std::uint64_t overall;
        std::uint64_t file;
    };
    // Percentages are cut, not rounded: 2147483647 of 2147483648 gives 99. A zero total counts as
    // 100, even with 5 bytes done. In the row with 1 << 62, 100 * 2^61 no longer fits 64 bits, yet
    // 50 must come out. Nothing is capped at 100.
    const Case cases[] = {
        { 0, 0, 0, 0, 100, 100 },
        { 0, 5, 10, 3, 100, 30 },
        { 4000000000ULL, 3000000000ULL, 2147483648ULL, 2147483647ULL, 75, 99 },   // 100 * D passes 2^32
        { 0xFFFFFFFFULL, 0xFFFFFFFEULL, 0xFFFFFFFFULL, 0xFFFFFFFFULL, 99, 100 },
        { 10ULL << 40, 1ULL << 40, 1ULL << 62, 1ULL << 61, 10, 50 },               // 64-bit sizes
        { 100, 150, 10, 30, 150, 300 },                                            // more done than announced
    };
    for (const auto& c : cases) {
        ui.clear();
        engine::report_progress(c.total, 0, c.done, c.file_size, c.file_done);
        ASSERT_EQ(ui.reports.size(), 1u);
        EXPECT_EQ(ui.reports[0].overall_percent, c.overall) << c.total;
        EXPECT_EQ(ui.reports[0].file_percent, c.file) << c.file_size;
    }
}

TEST_F(ReportProgress, WithoutMultitaskingEveryEleventhReportDispatches)
{
    engine::report_progress(1, 0, 0, 1, 0);   // with MT on: dispatches and starts the count afresh
    ui.pumps = 0;
    state::settings().MT = 0;
    for (int i = 0; i < 10; ++i)
        engine::report_progress(1, 0, 0, 1, 0);
    EXPECT_EQ(ui.pumps, 0);
    engine::report_progress(1, 0, 0, 1, 0);
    EXPECT_EQ(ui.pumps, 1);
    // The dispatch restarts the count, so the next one is due at report 22, not at report 12.
    for (int i = 0; i < 10; ++i)
        engine::report_progress(1, 0, 0, 1, 0);
    EXPECT_EQ(ui.pumps, 1);
    engine::report_progress(1, 0, 0, 1, 0);
    EXPECT_EQ(ui.pumps, 2);

    state::settings().MT = 1;
    for (int i = 0; i < 3; ++i)
        engine::report_progress(1, 0, 0, 1, 0);
    EXPECT_EQ(ui.pumps, 5);
}

TEST_F(ReportProgress, CancelDuringTheReportIsReturnedAtOnceAndStopsThePump)
{
    ui.on_pump = [] { state::operation_state().abort_flag = true; };
    // The flag is raised inside the pump and this same call already returns 1, so it is read after
    // pumping.
    EXPECT_EQ(engine::report_progress(10, 5, 5, 10, 5), 1);
    EXPECT_EQ(ui.pumps, 1);
    // With the flag set, neither this call nor the next report reaches the interface's pump, so
    // the count stays at 1.
    engine::pump_messages();
    EXPECT_EQ(engine::report_progress(10, 5, 5, 10, 5), 1);
    EXPECT_EQ(ui.pumps, 1);
}

}
