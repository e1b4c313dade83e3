#include "engine/context/engine_temp_file.h"

#include "engine/context/engine_context.h"
#include "engine/context/file_routines.h"

namespace engine {

std::optional<EngineTempFile> EngineTempFile::create()
{
    auto file = create_engine_temp_file();
    if (!file)
        return std::nullopt;
    std::string path = file->dos_path();
    return EngineTempFile(std::move(file.value()), std::move(path));
}

EngineTempFile::EngineTempFile(platform::File file, std::string path)
    : m_file(std::move(file))
    , m_path(std::move(path))
{
}

EngineTempFile::EngineTempFile(EngineTempFile&& other) noexcept
    : m_file(std::move(other.m_file))
    , m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

EngineTempFile::~EngineTempFile()
{
    // Still open only when its owner gave it up: it is deleted next.
    if (m_file.is_open())
        static_cast<void>(m_file.close());
    if (!m_path.empty())
        delete_file(m_path, true);
}

bool EngineTempFile::close()
{
    return !m_file.is_open() || m_file.close();
}

}
