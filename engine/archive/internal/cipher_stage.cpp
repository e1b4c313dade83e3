/*
 * Keeps the progress counts of one file's cipher run and turns read and write failures into a
 * message plus the abort flag. The totals are references to the caller's counters, so they carry
 * on from file to file, while the bytes done in this file start at 0 with each stage.
 */
#include "engine/archive/internal/cipher_stage.h"

#include "engine/context/engine_context.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <algorithm>

namespace engine {

CipherStage::CipherStage(std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
                         int chunks_per_report)
    : m_bytes_remaining(bytes_remaining)
    , m_bytes_done(bytes_done)
    , m_file_size(file_size)
    , m_chunks_per_report(chunks_per_report)
{
}

void CipherStage::count_bytes(std::size_t bytes)
{
    m_file_bytes_done += bytes;
    m_bytes_done += bytes;
    // Capped at what is left, because a source longer than announced would wrap the unsigned
    // total: 128 bytes counted with 100 remaining leave 0.
    m_bytes_remaining -= std::min<std::uint64_t>(bytes, m_bytes_remaining);
}

bool CipherStage::count_chunk(std::size_t bytes)
{
    count_bytes(bytes);
    // With 4 chunks per report, three calls return false and the fourth returns true and restarts
    // the count.
    if (++m_chunks < m_chunks_per_report)
        return false;
    m_chunks = 0;
    return true;
}

int CipherStage::report()
{
    return report_progress(state::operation_state().selection_total, m_bytes_remaining, m_bytes_done, m_file_size,
                           m_file_bytes_done);
}

int CipherStage::read_failed()
{
    state::show_message(state::message::read_failed);
    state::operation_state().abort_flag = true;
    return 1;
}

int CipherStage::write_failed()
{
    state::show_message(state::message::write_failed);
    state::operation_state().abort_flag = true;
    return 1;
}

bool CipherStage::write_all(platform::File& destination, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return true;
    // A short write counts as a failure just like an error result.
    std::int64_t written = destination.write(bytes);
    if (written == static_cast<std::int64_t>(bytes.size()))
        return true;
    write_failed();
    return false;
}

}
