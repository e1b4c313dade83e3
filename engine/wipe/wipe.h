#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Wipes (or, with the setting DO, only deletes) the named files, relative to
// the current directory; then, with RD and a selection, removes the
// directories left empty. 1 when the operation ended through the abort flag.
int wipe_files(const std::vector<std::string>& names, const std::vector<std::uint64_t>& sizes);
// 1 when the progress report reported the abort flag, else 0 (also after a
// failure, which is shown here).
int wipe_file(const std::string& path, std::uint64_t file_size);
// Removes the empty directories below the current directory, keeping those
// whose names begin with "."; a link is neither entered nor removed.
void remove_empty_directories();

// Set by the answer "&alle" to the read-only question: later read-only files
// of the same wipe are made writable without asking. Cleared by wipe_files.
bool& readonly_answer_all();

}
