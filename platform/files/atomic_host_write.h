#pragma once

#include <string>
#include <string_view>

namespace platform {

// Replaces a host file so that after a crash it holds either its old or its
// complete new content: the new content is written to an exclusive temporary
// file beside it, flushed, renamed over it, and the directory flushed. An
// existing file keeps its permissions; a new one gets `new_file_mode`
// (owner-only unless the caller writes a file others are meant to read). On
// failure the old file is untouched and no temporary file is left.
bool write_host_file_atomically(const std::string& host_path, std::string_view content,
                                unsigned new_file_mode = 0600);

// Fault injection for tests: the step at which every following atomic write
// fails, until set back to None. A failing Write step writes half the content.
enum class AtomicWriteStep { None, Create, Write, Flush, Rename };
void fail_atomic_writes_at(AtomicWriteStep step);

}
