#pragma once

#include "platform/files/file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The values the engines share while one operation runs, the temporary
// drives, and the progress report.
namespace engine {

struct OperationContext {
    std::optional<platform::File> archive_in;
    std::optional<platform::File> archive_out;   // a temporary file: see create_engine_temp_file
    std::string current_archive_path;
    std::array<std::uint8_t, 8192> io_buffer {};
    std::uint64_t remaining_files = 0;
    std::uint64_t remaining_bytes = 0;
    std::uint64_t done_bytes = 0;
    std::uint64_t file_size = 0;
};

OperationContext& operation_context();

struct TempDrives {
    int temp_drive = 0;            // 1 = A
    int spare_drive = 0;
    std::uint64_t temp_drive_free = 0;
    std::uint64_t spare_drive_free = 0;
    std::uint64_t output_drive_free = 0;
};

TempDrives& temp_drives();

// Reports the counters and percentages (one step of the animation), lets
// messages through (every time with MT, else every eleventh call) and returns
// 1 when the abort flag is set.
int report_progress(std::uint64_t grand_total, std::uint64_t bytes_remaining, std::uint64_t bytes_done,
                    std::uint64_t file_size, std::uint64_t file_bytes_done);
void pump_messages();

// Creates an engine temporary file: prefix "VX", on the drive temp_drive,
// read-only on disk until deleted; without a name where the file system
// offers that, so that nothing of it outlives a killed process. It is reached
// only through its handle, put in place with platform::put_temp_file_in_place
// and deleted with platform::discard_temp_file.
platform::Result<platform::File> create_engine_temp_file();

// The cancel test of a long copy, asked before each block: lets messages
// through and answers whether the abort flag is set.
bool cancel_between_blocks();

}
