#pragma once

#include "platform/files/result.h"

#include <memory>
#include <string_view>

namespace platform {

// The right to replace one file, held by one writer at a time across
// processes. It is a lock (flock) on a lock file beside the file, named
// "." + its name + ".vorlex-lock": a file that nobody replaces, so the lock
// always names the same thing, even while the file itself is swapped for a
// new one. The holder removes the lock file when it lets go; a taker
// re-checks after locking that the name still leads to the file it locked.
// Within one process a second take of the same lock shares the first.
class WriterLock {
public:
    WriterLock();
    ~WriterLock();
    WriterLock(WriterLock&&) noexcept;
    WriterLock& operator=(WriterLock&&) noexcept;

    struct Held;

private:
    explicit WriterLock(std::shared_ptr<Held> held);
    friend Result<WriterLock> lock_for_writing(std::string_view dos_path);
    std::shared_ptr<Held> m_held;
};

// Takes the lock at once or fails: SharingViolation while another process
// holds it; the host's error when the lock file cannot be made (a directory
// that may not be written, for instance).
Result<WriterLock> lock_for_writing(std::string_view dos_path);

}
