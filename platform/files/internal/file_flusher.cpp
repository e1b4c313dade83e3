/*
 * Flushes a descriptor's data with fdatasync on a thread of its own: request_flush and stop set
 * flags under the mutex and wake run, which makes the slow host call with the mutex released.
 */
#include "platform/files/internal/file_flusher.h"

#include "platform/files/internal/file_fault_points.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace platform {

std::unique_ptr<FileFlusher> FileFlusher::start(int descriptor)
{
    std::unique_ptr<FileFlusher> flusher(new FileFlusher(descriptor));
    try {
        flusher->m_thread = std::thread([raw = flusher.get()] { raw->run(); });
    } catch (const std::system_error&) {
        return nullptr;
    }
    return flusher;
}

FileFlusher::~FileFlusher() { stop(); }

void FileFlusher::request_flush()
{
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_one();
}

void FileFlusher::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void FileFlusher::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_requested || m_stopping; });
        // A request outranks a stop: with both set the flush runs first, and the next pass,
        // finding only m_stopping, ends the thread.
        if (!m_requested)
            return;
        // Cleared before the flush starts, so a request made while it runs brings another.
        m_requested = false;
        lock.unlock();
        int result = 0;
        faults::disk_flush_made();
        do {
            result = faults::background_flush_fails() ? (errno = EIO, -1) : ::fdatasync(m_descriptor);
        } while (result != 0 && errno == EINTR);
        if (result != 0)
            m_failed.store(true, std::memory_order_release);
        lock.lock();
    }
}

}
