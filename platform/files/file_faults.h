#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Fault injection for tests: makes the file layer fail at chosen points, so
// that every failure path of the program can be driven deterministically.
// Never installed by the program itself.
namespace platform::faults {

struct Plan {
    // The n-th call of File::write from now (1 = the next one) writes only
    // half of its bytes and fails.
    std::optional<int> short_write_at;
    // Bytes that all files together may still receive; a write past it comes
    // short, as on a full disk.
    std::optional<std::uint64_t> disk_space;
    // Every drive reports this many free bytes to the free-space query.
    std::optional<std::uint64_t> reported_free_space;
    // Reads of a file whose host path ends with this text fail (-1).
    std::optional<std::string> unreadable_path_suffix;
    // Opening a file whose host path ends with this text fails (AccessDenied).
    std::optional<std::string> unopenable_path_suffix;
    // Setting the attributes of a file whose host path ends with this text fails (AccessDenied).
    std::optional<std::string> fixed_attributes_path_suffix;
    // The n-th call of File::close from now reports failure.
    std::optional<int> failed_close_at;
    // The n-th call of File::flush_to_disk from now reports failure, as a disk that lost the data.
    std::optional<int> failed_flush_at;
    // The host refuses every rename with "different file systems".
    bool cross_device_rename = false;
    // Creating a temporary file fails.
    bool temp_files_fail = false;
    // No file system offers unnamed files (O_TMPFILE): temporary files and copies get names.
    bool no_unnamed_files = false;
    // Every background flush of a file written behind fails, as on a failing disk.
    bool background_flushes_fail = false;
    // Files written behind flush in the background after this many bytes
    // instead of the stride they asked for, so that small files do so too.
    std::optional<std::uint64_t> write_behind_stride;
    // The kernel answers openat2 with ENOSYS, as before Linux 5.6.
    bool openat2_missing = false;
    // Runs when a file is about to be placed below a held directory, before
    // the way down to it is opened (a test swaps a directory for a link here).
    std::function<void()> before_file_placed;
    // Runs when a file below a held directory is about to be opened (for
    // reading or writing), before the way down to it is opened.
    std::function<void()> before_file_opened;
};

// While a plan is installed, File::copy_from copies nothing, so that the
// data of every copy passes the read and write points above.
void install(const Plan& plan);
void clear();
// Calls of File::write since the plan was installed (to enumerate write points).
int writes_seen();
// Flushes to the disk (fsync, fdatasync) that the file layer made of files
// and directories since the plan was installed, background flushes included.
int disk_flushes_seen();

}
