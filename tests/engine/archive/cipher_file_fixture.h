#pragma once

#include "platform/text_and_time/clock.h"
#include "platform/files/file.h"
#include "platform/files/file_faults.h"
#include "tests/support/recording_engine_ui.h"
#include "tests/support/random_bytes.h"
#include "tests/support/scratch_drive.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A clock whose time of day moves on by 37 hundredths at every reading.
class SteppingClock final : public platform::Clock {
public:
    std::int64_t unix_now() const override { return 0; }
    std::uint32_t hundredths_of_day() const override
    {
        std::uint32_t now = next;
        next += 37;
        return now;
    }
    mutable std::uint32_t next = 123456;
};

// One counted progress report: bytes remaining, bytes done, bytes of the file done.
struct Report {
    std::uint64_t remaining;
    std::uint64_t done;
    std::uint64_t file_done;
    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Report& report)
{
    return out << "{" << report.remaining << ", " << report.done << ", " << report.file_done << "}";
}

// Runs a cipher framing from a file C:\IN into C:\OUT on a scratch drive and
// records what it wrote and reported. Every report lets messages through, so
// that a test can set the abort flag at a chosen report.
class CipherFileTest : public ::testing::Test {
protected:
    using Cipher = std::function<int(platform::File& source, platform::File& destination, std::uint64_t& remaining,
                                     std::uint64_t& done)>;

    struct Outcome {
        int result = -1;
        Bytes stored;
        std::vector<Report> reports;
        std::uint64_t remaining = 0;
        std::uint64_t done = 0;
    };

    static constexpr std::uint64_t grand_total = 1'000'000;

    void SetUp() override
    {
        platform::faults::clear();
        state::reset_operation_state();
        state::settings().MT = 1;
        state::operation_state().selection_total = grand_total;
        platform::set_clock(&clock);
    }
    void TearDown() override
    {
        platform::set_clock(nullptr);
        platform::faults::clear();
        state::reset_operation_state();
        state::settings() = state::Settings {};
    }

    Outcome run(const Bytes& input, const Cipher& cipher)
    {
        write_host("IN", input);
        auto source = platform::File::open("C:\\IN", platform::OpenMode::Read);
        auto destination = platform::File::create("C:\\OUT");
        EXPECT_TRUE(source.ok() && destination.ok());
        Outcome outcome;
        if (!source.ok() || !destination.ok())
            return outcome;
        ui.clear();
        outcome.remaining = grand_total;
        outcome.result = cipher(*source, *destination, outcome.remaining, outcome.done);
        // The outcome is judged by what reached the file, whatever the closes say.
        static_cast<void>(source->close());
        static_cast<void>(destination->close());
        outcome.stored = read_host("OUT");
        outcome.reports = reports();
        return outcome;
    }

    // Sets the abort flag during the given report (1 = the first).
    void abort_at_report(int report)
    {
        ui.on_pump = [this, report] {
            if (++pumps_seen == report)
                state::operation_state().abort_flag = true;
        };
    }

    std::vector<Report> reports() const
    {
        std::vector<Report> found;
        for (const auto& report : ui.reports)
            found.push_back({ report.bytes_remaining, report.bytes_done, report.file_bytes_done });
        return found;
    }

    void write_host(const std::string& name, const Bytes& bytes) const
    {
        ScratchDrive::write(drive.root() / name, std::string(bytes.begin(), bytes.end()));
    }
    Bytes read_host(const std::string& name) const
    {
        std::string text = ScratchDrive::read(drive.root() / name);
        return Bytes(text.begin(), text.end());
    }

    static Bytes random_bytes(std::size_t count, unsigned seed) { return test_support::random_bytes(count, seed); }

    // The reports expected for `total` bytes read in chunks of `chunk` bytes, one at every
    // `per_report`-th chunk and a final one; `first` bytes were counted before the chunks.
    static std::vector<Report> expected_reports(std::uint64_t chunk, std::uint64_t per_report, std::uint64_t total,
                                                std::uint64_t first = 0)
    {
        std::vector<Report> expected;
        std::uint64_t chunks = (total + chunk - 1) / chunk;
        for (std::uint64_t count = per_report; count <= chunks; count += per_report) {
            std::uint64_t at = first + std::min(count * chunk, total);
            expected.push_back({ grand_total - at, at, at });
        }
        expected.push_back({ grand_total - first - total, first + total, first + total });
        return expected;
    }

    ScratchDrive drive;
    RecordingEngineUi ui;
    SteppingClock clock;
    int pumps_seen = 0;
};
