#pragma once

#include "platform/text_and_time/dos_date_time.h"
#include "platform/files/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode { Read, Write, ReadWrite };
enum class SeekOrigin { Begin, Current, End };

// A DOS file handle (_lopen, _lcreat, _lread, _lwrite, _llseek, _lclose) over
// a host file descriptor, with a buffer so that many small reads and writes
// cost few system calls. Move-only; the destructor closes a handle still open.
//
// Opening for writing or creating never follows a symbolic link in the last
// component (AccessDenied). A name without an OEM form cannot be opened.
class File {
public:
    File();
    ~File();
    File(File&&) noexcept;
    File& operator=(File&&) noexcept;

    // _lopen. Write and ReadWrite of a read-only file fail with AccessDenied.
    static Result<File> open(std::string_view dos_path, OpenMode mode);
    // _lcreat: creates or truncates, opened for reading and writing. With the
    // read-only attribute the file is read-only on disk but this handle may
    // still write, as on DOS.
    static Result<File> create(std::string_view dos_path, std::uint8_t attributes = 0);

    bool is_open() const;
    const std::string& dos_path() const;

    // Byte count (0 at the end of the file), or -1 on an error.
    std::int64_t read(std::span<std::uint8_t> buffer);
    // Byte count; less than asked (or -1) when the data could not be written.
    [[nodiscard]] std::int64_t write(std::span<const std::uint8_t> data);
    // New position, or -1.
    std::int64_t seek(std::int64_t offset, SeekOrigin origin);
    std::int64_t size();

    // Status query of the open file: modification time as seconds since 1970.
    Result<std::int64_t> modification_time();
    Result<DosDateTime> date_time();
    // Sticks through the close that follows, as on DOS.
    [[nodiscard]] DosError set_date_time(DosDateTime packed);

    // Cuts the file to `length` bytes (zeros added when it is longer); the
    // position stays where it is. False when the host refused.
    [[nodiscard]] bool truncate(std::int64_t length);

    // Reads stop at offset `end` as at the end of the file (a negative value
    // lifts the limit); writing, seeking and size() are not affected.
    void end_reads_at(std::int64_t end);
    // From now on every byte that a read returns is shown to `observer`, in
    // the order of the reads, until another observer (or an empty function)
    // is set.
    void observe_reads(std::function<void(std::span<const std::uint8_t>)> observer);
    // From now on every byte that a write accepts is shown to `observer`, in
    // the order of the writes, until another observer (or an empty function)
    // is set. Buffered bytes are shown when the buffer goes to the host, at
    // the latest when the observer is replaced.
    void observe_writes(std::function<void(std::span<const std::uint8_t>)> observer);
    // Copies up to `count` bytes from `source`, at its position, to this
    // file at its position inside the kernel (copy_file_range), so that they
    // never pass through the program's memory; both positions advance. The
    // byte count, 0 at the end of the source; -1 when nothing was copied
    // because the kernel cannot copy between these two files or failed
    // (another file system, a full disk, a read error), or a read limit or an
    // observer is set, or a test's fault plan is installed: the caller then
    // goes on through its own buffer with read and write, which meet and
    // report any error themselves.
    std::int64_t copy_from(File& source, std::uint64_t count);
    // Each time `stride` more bytes have gone to the host, a thread of the
    // handle takes them to the disk (fdatasync) while writing goes on, so that
    // a flush at the end waits only for the tail; 0 stops it. A failed
    // background flush counts as a failed write: later writes return -1,
    // flush_to_disk and close return false. If no thread can be started, the
    // write-back of each stride is only started.
    void write_behind(std::uint64_t stride);
    // Writes the buffer out to the host without waiting for the disk; false
    // when data accepted earlier never reached the file (a failed write or
    // background flush).
    [[nodiscard]] bool write_out();
    // Writes the buffer out and makes the data reach the disk (fsync).
    [[nodiscard]] bool flush_to_disk();
    // False when buffered data could not be written, a background flush
    // failed or the host close failed; the handle is closed either way.
    [[nodiscard]] bool close();

private:
    friend class FileFromDescriptor;
    struct State;
    std::unique_ptr<State> m_state;
};

// OpenFile with OF_EXIST: the full DOS path of an existing file, or the error.
Result<std::string> file_exists_full_path(std::string_view dos_path);

}
