#pragma once

#include "platform/files/file.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// What the two cipher framings share: the progress counters of one file,
// reported every few chunks, and the failures that end the stage.
class CipherStage {
public:
    CipherStage(std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
                int chunks_per_report);

    // Counts a chunk just read into the totals: true at every
    // chunks_per_report-th chunk, when the caller reports (after writing what
    // it owes so far).
    bool count_chunk(std::size_t bytes);
    // Counts bytes that are not a chunk (a length field read before the chunks).
    void count_bytes(std::size_t bytes);
    // report_progress with the counts so far: 1 when the abort flag is set.
    int report();

    // Message 13 and the abort flag; returns 1.
    static int read_failed();
    // Message 10 and the abort flag; returns 1.
    static int write_failed();
    // Writes all bytes, or reports the failure: true when all were written.
    static bool write_all(platform::File& destination, std::span<const std::uint8_t> bytes);

private:
    std::uint64_t& m_bytes_remaining;
    std::uint64_t& m_bytes_done;
    std::uint64_t m_file_size;
    std::uint64_t m_file_bytes_done = 0;
    int m_chunks_per_report;
    int m_chunks = 0;
};

}
