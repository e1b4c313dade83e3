#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Where the file layer asks the installed fault plan whether to fail.
namespace platform::faults {

// Counts a call of File::write; the bytes of `requested` that may be written.
std::size_t bytes_allowed_for_write(std::size_t requested);
// Bytes a copy inside the layer may write (the disk space budget only).
std::size_t bytes_allowed_for_copy(std::size_t requested);
bool read_fails(std::string_view host_path);
// False while a plan is installed: copies then pass every read and write point.
bool kernel_copies_allowed();
bool open_fails(std::string_view host_path);
bool attribute_change_fails(std::string_view host_path);
// Counts a call of File::close; true when this one is to fail.
bool close_fails();
// Counts a flush to the disk (fsync or fdatasync of a file or directory), from any thread.
void disk_flush_made();
// Counts a call of File::flush_to_disk; true when this one is to fail.
bool flush_fails();
bool rename_crosses_file_systems();
bool temp_file_fails();
// The free bytes every drive is to report, when the plan fixes them.
std::optional<std::uint64_t> reported_free_space();
bool unnamed_files_unavailable();
// Asked from a file's flusher thread.
bool background_flush_fails();
// The stride a file written behind uses when it asks for `requested`.
std::uint64_t write_behind_stride(std::uint64_t requested);
bool openat2_missing();
void before_file_placed();
void before_file_opened();

}
