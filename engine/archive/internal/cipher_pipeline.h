#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The batch loop of the two cipher framings. The engine's thread reads the
// source (the CRC of an extraction is taken as it reads), writes the result
// and makes every progress report. Batch k + 1 is read before batch k is
// written. Once a file has shown itself long, a worker thread runs the cipher
// on one batch while the engine's thread reads the next and writes the one
// before. Writes, reports and messages come in the same order either way, so
// the stored bytes are the same. A failed read is shown after the batches
// before it were written, and a read ahead that met the source's end reads
// on after them, where the loop without reads ahead reads: a source that grew
// or shrank in between is seen as it was.
namespace engine {

enum class CipherThreads {
    Automatic,   // a worker for long files (worker_start_size), where the machine has two cores or more
    One,         // never a worker, and no reads ahead
    Two,         // a worker for long files, whatever the machine
};

// Process-wide; Automatic unless a test or a benchmark chose otherwise.
void set_cipher_threads(CipherThreads threads);

// The worker starts when a full batch follows this many bytes: below it,
// starting a thread and handing batches over cost more than the second core
// gains (bench/bench_cipher_threads).
inline constexpr std::size_t worker_start_size = 2 * 1024 * 1024;

// Bytes a batch holds once a worker runs: large enough that handing a batch
// over costs little beside its cipher, small enough to stay in a core's cache.
inline constexpr std::size_t pipeline_batch_size = 256 * 1024;

// With cipher_part, the engine's thread takes this fraction (1 / n) of each
// batch the worker ciphers: reading, the CRC and writing leave it that much
// less busy than the worker (bench/peers.sh, DES: a fifth measured best).
inline constexpr std::size_t pipeline_engine_share = 5;
inline constexpr std::size_t pipeline_piece_alignment = 4096;

// One batch: `room` bytes in front that the framing keeps for itself, then
// up to `capacity` bytes read from the source.
class CipherBatch {
public:
    CipherBatch(std::size_t room, std::size_t capacity);

    std::uint8_t* front() { return m_buffer.data(); }
    // Where the source is read to: the whole capacity.
    std::span<std::uint8_t> space() { return { m_buffer.data() + m_room, m_capacity }; }
    std::uint8_t* bytes() { return m_buffer.data() + m_room; }
    std::size_t length() const { return m_length; }
    std::size_t capacity() const { return m_capacity; }

private:
    friend class CipherBatchRunner;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_room;
    std::size_t m_capacity;
    std::size_t m_length = 0;
    std::size_t m_worker_end = 0;   // the worker ciphers the bytes before it, the engine's thread the rest
};

struct CipherBatchSteps {
    // Reads from the source into `space` until it is full or the source
    // ends: the byte count, or -1 when a read failed.
    std::function<std::int64_t(std::span<std::uint8_t> space)> read;
    // Readies a batch just read for the cipher (pad bytes, checks of the
    // source); false shows as a failed read. May be left empty.
    std::function<bool(CipherBatch&)> ready;
    // The cipher over the bytes read; may run on the worker, always batch by
    // batch in order. It touches nothing but the batch and the key it was given.
    std::function<void(CipherBatch&)> cipher;
    // The cipher over the bytes `from` to `to` of a batch (multiples of
    // pipeline_piece_alignment, or `to` the batch's length), for a cipher whose
    // pieces give the same bytes as the whole (DES blocks are independent).
    // When given, the engine's thread ciphers the last part of each batch the
    // worker takes (pipeline_engine_share), so that both cores cipher. May be
    // left empty.
    std::function<void(CipherBatch&, std::size_t from, std::size_t to)> cipher_part;
    // Writes and reports a ciphered batch on the engine's thread: 0 to go on,
    // else the framing's result (1: stopped).
    std::function<int(CipherBatch&)> write;
};

// Runs the batches until the source ends or a batch comes short of its
// capacity. 0 when all were written, 1 when the framing stopped (a failure
// already shown with the abort flag, or a cancel). The first batch holds
// `first_capacity` bytes (a multiple of the cipher's block), and so do the
// others until a worker runs, then pipeline_batch_size.
int run_cipher_batches(std::size_t room, std::size_t first_capacity, const CipherBatchSteps& steps);

}
