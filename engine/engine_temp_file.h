#pragma once

#include "platform/file.h"

#include <optional>
#include <string>

namespace engine {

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
