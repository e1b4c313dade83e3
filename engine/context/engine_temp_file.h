#pragma once

#include "platform/files/file.h"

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
    ~EngineTempFile();
    EngineTempFile(EngineTempFile&&) noexcept;
    EngineTempFile& operator=(EngineTempFile&&) = delete;

    platform::File& file() { return m_file; }
    const std::string& path() const { return m_path; }
    // Closes the handle; false when written data could not be stored.
    bool close();
    // The file has been moved elsewhere: nothing is left to delete.
    void release() { m_path.clear(); }

private:
    EngineTempFile(platform::File file, std::string path);
    platform::File m_file;
    std::string m_path;
};

}
