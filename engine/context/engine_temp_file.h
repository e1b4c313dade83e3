#pragma once

#include "platform/files/file.h"

#include <cstdint>
#include <optional>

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
    ~EngineTempFile();
    EngineTempFile(EngineTempFile&&) noexcept = default;
    EngineTempFile& operator=(EngineTempFile&&) = delete;

    platform::File& file() { return m_file; }

private:
    explicit EngineTempFile(platform::File file);
    platform::File m_file;
};

}
