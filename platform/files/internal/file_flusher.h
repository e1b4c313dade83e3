#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A thread that makes a file's data reach the disk while the file is still
// being written, so that the flush before it takes another file's place finds
// little left. The first failure is kept: the host reports it only once per
// open file, and a later fsync would not see it again.
class FileFlusher {
public:
    // Null when no thread could be started; the file is then flushed at the end only.
    static std::unique_ptr<FileFlusher> start(int descriptor);
    // Stops the thread as stop() does; the descriptor must stay open until then.
    ~FileFlusher();
    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;

    // Asks for a flush of everything written so far; one already asked for covers it.
    void request_flush();
    // True once a background flush has failed.
    bool failed() const { return m_failed.load(std::memory_order_acquire); }
    // Runs the flush asked for, if any, waits for it and ends the thread.
    void stop();

private:
    explicit FileFlusher(int descriptor) : m_descriptor(descriptor) {}
    void run();

    const int m_descriptor;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    std::atomic<bool> m_failed { false };
    std::thread m_thread;
};

}
