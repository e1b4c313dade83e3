#pragma once

#include "platform/files/file.h"
#include "platform/files/held_directory.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A temporary file that will take another file's place is written behind in
// strides of this size: the disk takes its data while the engine goes on,
// and the flush before the swap waits only for the tail.
constexpr std::uint64_t write_behind_stride = 16 << 20;

// An engine temporary file (create_engine_temp_file) that is closed and
// deleted when its owner is done with it, on every path.
class EngineTempFile {
public:
    // nullopt when the file could not be created.
    static std::optional<EngineTempFile> create();
    // The file that becomes `name` below `target` (an extracted member): one
    // without a name in the directory that will hold it, where its file
    // system offers that, so that it takes its name there without a copy and
    // no private directory is looked for per member; else as create().
    static std::optional<EngineTempFile> create_beside(const platform::HeldDirectory& target, const std::string& name);
    ~EngineTempFile();
    EngineTempFile(EngineTempFile&&) noexcept = default;
    EngineTempFile& operator=(EngineTempFile&&) = delete;

    platform::File& file() { return m_file; }

private:
    explicit EngineTempFile(platform::File file);
    platform::File m_file;
};

}
