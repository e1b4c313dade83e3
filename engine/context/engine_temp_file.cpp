/*
 * Ties a temporary file to an owner object: the factories return it only around an open file, and
 * the destructor discards that file.
 */
#include "engine/context/engine_temp_file.h"

#include "engine/context/engine_context.h"
#include "platform/files/temp_file.h"

namespace engine {

std::optional<EngineTempFile> EngineTempFile::create()
{
    auto file = create_engine_temp_file();
    if (!file)
        return std::nullopt;
    return EngineTempFile(std::move(file.value()));
}

std::optional<EngineTempFile> EngineTempFile::create_beside(const platform::HeldDirectory& target,
                                                           const std::string& name)
{
    // Any failure here falls back to the temporary drive, so the caller gets nullopt only when
    // both ways fail.
    auto file = target.create_unnamed_file(name);
    if (!file)
        return create();
    return EngineTempFile(std::move(file.value()));
}

EngineTempFile::EngineTempFile(platform::File file)
    : m_file(std::move(file))
{
}

EngineTempFile::~EngineTempFile()
{
    // A moved-from file has nothing left to discard.
    if (m_file.is_open())
        platform::discard_temp_file(m_file);
}

}
