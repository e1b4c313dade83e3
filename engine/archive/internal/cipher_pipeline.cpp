#include "engine/archive/internal/cipher_pipeline.h"

#include "engine/archive/internal/cipher_stage.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace {

std::atomic<CipherThreads> chosen_threads { CipherThreads::Automatic };

bool worker_wanted()
{
    switch (chosen_threads.load()) {
    case CipherThreads::One: return false;
    case CipherThreads::Two: return true;
    case CipherThreads::Automatic: break;
    }
    return std::thread::hardware_concurrency() >= 2;
}

// The second thread of one framing run: ciphers the batches handed to it, in
// order, and nothing else. At most two batches wait for it (one in hand, one
// read ahead). Its destructor stops it after the batch in hand and joins it,
// on every way out of the framing.
class CipherWorker {
public:
    explicit CipherWorker(const std::function<void(CipherBatch&)>& cipher) : m_cipher(cipher) {}

    // False when no thread could be started; the caller then goes on alone.
    bool start()
    {
        try {
            m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    // Returns the ticket to wait for.
    std::uint64_t hand_over(CipherBatch& batch)
    {
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(m_mutex);
            m_waiting[m_handed % m_waiting.size()] = &batch;
            ticket = ++m_handed;
        }
        m_work.notify_one();
        return ticket;
    }

    void wait_for(std::uint64_t ticket)
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return m_done >= ticket; });
    }

private:
    void run(std::stop_token stop)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, stop, [&] { return m_done < m_handed; });
            if (stop.stop_requested())
                return;
            CipherBatch* batch = m_waiting[m_done % m_waiting.size()];
            lock.unlock();
            m_cipher(*batch);
            lock.lock();
            ++m_done;
            m_finished.notify_one();
        }
    }

    const std::function<void(CipherBatch&)>& m_cipher;
    std::mutex m_mutex;
    std::condition_variable_any m_work;
    std::condition_variable m_finished;
    std::array<CipherBatch*, 2> m_waiting {};
    std::uint64_t m_handed = 0;
    std::uint64_t m_done = 0;
    // Last, so that it is stopped and joined before the rest goes.
    std::jthread m_thread;
};

}

void set_cipher_threads(CipherThreads threads)
{
    chosen_threads = threads;
}

CipherBatch::CipherBatch(std::size_t room, std::size_t capacity)
    : m_buffer(room + capacity)
    , m_room(room)
    , m_capacity(capacity)
{
}

class CipherBatchRunner {
public:
    explicit CipherBatchRunner(const CipherBatchSteps& steps) : m_steps(steps) {}

    int run(std::size_t room, std::size_t first_capacity)
    {
        CipherBatch first(room, first_capacity);
        std::int64_t got = take(first, m_steps.read(first.space()));
        if (got == static_cast<std::int64_t>(first_capacity) && worker_wanted()) {
            // Both batches outlive the worker, which may still hold one when a write stops the run.
            CipherBatch second(room, first_capacity);
            std::function<void(CipherBatch&)> worker_cipher = m_steps.cipher;
            if (m_steps.cipher_part)
                worker_cipher = [this](CipherBatch& batch) { m_steps.cipher_part(batch, 0, batch.m_worker_end); };
            CipherWorker worker(worker_cipher);
            return run_ahead(worker, first, second);
        }
        return run_alone(first, got);
    }

private:
    // The batch's bytes once its reads are done (`got`, or -1 after a failed read), readied for the cipher.
    std::int64_t take(CipherBatch& batch, std::int64_t got)
    {
        batch.m_length = 0;
        if (got < 0)
            return -1;
        batch.m_length = static_cast<std::size_t>(got);
        if (m_steps.ready && !m_steps.ready(batch))
            return -1;
        return got;
    }

    int run_alone(CipherBatch& batch, std::int64_t got)
    {
        for (;;) {
            if (got < 0)
                return CipherStage::read_failed();
            if (got == 0)
                return 0;
            m_steps.cipher(batch);
            if (int stopped = m_steps.write(batch); stopped != 0)
                return stopped;
            if (batch.length() < batch.capacity())
                return 0;
            got = take(batch, m_steps.read(batch.space()));
        }
    }

    // Hands the batch to the worker; with cipher_part, ciphers its last part here meanwhile.
    std::uint64_t share_out(CipherWorker& worker, CipherBatch& batch)
    {
        if (!m_steps.cipher_part)
            return worker.hand_over(batch);
        const std::size_t share = batch.length() / pipeline_engine_share / pipeline_piece_alignment
            * pipeline_piece_alignment;
        batch.m_worker_end = batch.length() - share;
        std::uint64_t ticket = worker.hand_over(batch);
        if (share > 0)
            m_steps.cipher_part(batch, batch.m_worker_end, batch.length());
        return ticket;
    }

    // Reads batch k + 1 before batch k is written. Once the file has shown
    // itself long, the worker ciphers batch k meanwhile.
    int run_ahead(CipherWorker& worker, CipherBatch& first, CipherBatch& second)
    {
        CipherBatch* current = &first;
        CipherBatch* ahead = &second;
        bool working = false;
        bool start_tried = false;
        std::uint64_t bytes_read = current->length();
        std::uint64_t current_ticket = 0;
        for (;;) {
            const bool more = current->length() == current->capacity();
            std::int64_t read_ahead = 0;
            std::int64_t got_ahead = 0;
            std::uint64_t ahead_ticket = 0;
            if (more) {
                read_ahead = m_steps.read(ahead->space());
                if (read_ahead == static_cast<std::int64_t>(ahead->capacity()))
                    got_ahead = take(*ahead, read_ahead);
                if (got_ahead > 0 && !start_tried && bytes_read >= worker_start_size) {
                    start_tried = true;
                    working = worker.start();
                    if (working)
                        current_ticket = share_out(worker, *current);
                }
                if (got_ahead > 0 && working)
                    ahead_ticket = share_out(worker, *ahead);
                if (got_ahead > 0)
                    bytes_read += static_cast<std::uint64_t>(got_ahead);
            }
            if (working)
                worker.wait_for(current_ticket);
            else
                m_steps.cipher(*current);
            if (int stopped = m_steps.write(*current); stopped != 0)
                return stopped;
            if (!more)
                return 0;
            if (read_ahead < 0)
                return CipherStage::read_failed();
            if (read_ahead < static_cast<std::int64_t>(ahead->capacity())) {
                // The source's end: read on from there now, and finish here.
                std::int64_t rest = m_steps.read(ahead->space().subspan(static_cast<std::size_t>(read_ahead)));
                return run_alone(*ahead, take(*ahead, rest < 0 ? -1 : read_ahead + rest));
            }
            if (got_ahead < 0)
                return CipherStage::read_failed();
            // The batches read alone are short of the worker's; once it runs, each grows after it is written.
            if (working && current->capacity() < pipeline_batch_size) {
                current->m_buffer.resize(current->m_room + pipeline_batch_size);
                current->m_capacity = pipeline_batch_size;
            }
            std::swap(current, ahead);
            current_ticket = ahead_ticket;
        }
    }

    const CipherBatchSteps& m_steps;
};

int run_cipher_batches(std::size_t room, std::size_t first_capacity, const CipherBatchSteps& steps)
{
    return CipherBatchRunner(steps).run(room, first_capacity);
}

}
