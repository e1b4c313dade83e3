#include "platform/files/file.h"

#include "platform/files/file_attributes.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/file_flusher.h"
#include "platform/files/internal/file_from_descriptor.h"
#include "platform/files/internal/host_attributes.h"
#include "platform/files/internal/host_lookup.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Large enough that records of 128 and 512 bytes cost one system call per 64 KiB.
constexpr std::size_t buffer_capacity = 64 * 1024;
// Reads and writes of at least this size gain nothing from the buffer but a
// copy: they go to the host directly (a copy through a block of 60 KiB, say).
constexpr std::size_t direct_transfer = buffer_capacity / 2;
// The first read after a seek fills the buffer only to the end of the page,
// and one page more when fewer than this many bytes are left in it: such a read
// is most often a record header, and the data behind it is skipped by the next
// seek. Reads that go on from there fill the whole buffer again.
constexpr std::size_t read_after_seek = 512;

// Copies between the buffer and the caller in 32-byte moves. The library's
// memcpy takes `rep movsb` for pieces of a few KiB, which on some processors
// (AMD's, in virtual machines) costs several times a plain loop; the engine
// hands over pieces of about 2 KiB, between two progress reports.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
void copy_bytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
{
    constexpr std::size_t step = 32;
    while (count >= step) {
        std::memcpy(to, from, step);
        to += step;
        from += step;
        count -= step;
    }
    if (count > 0)
        std::memcpy(to, from, count);
}

std::size_t page_size()
{
    static const std::size_t size = [] {
        long host = ::sysconf(_SC_PAGESIZE);
        return host > 0 ? static_cast<std::size_t>(host) : std::size_t { 4096 };
    }();
    return size;
}

std::int64_t read_at(int descriptor, std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t count = ::pread(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(done);
}

std::size_t write_at(int descriptor, const std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t count = ::pwrite(descriptor, data + done, size - done, static_cast<off_t>(offset + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

DosError open_error(int host_errno)
{
    // O_NOFOLLOW met a symbolic link.
    return host_errno == ELOOP ? DosError::AccessDenied : dos_error_from_errno(host_errno);
}

bool is_writable_regular_file(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && !is_read_only(status);
}

bool is_regular_file(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Opened with O_NONBLOCK so that a FIFO swapped in cannot hang the open; regular files do not need it.
void make_blocking(int descriptor)
{
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

}

struct File::State {
    enum class BufferUse { Empty, Reading, Writing };

    HostDescriptor descriptor;
    std::string dos_path;
    std::string host_path;
    bool readable = false;
    bool writable = false;

    std::vector<std::uint8_t> buffer;
    BufferUse use = BufferUse::Empty;
    std::int64_t buffer_offset = 0;   // file offset of buffer[0]
    std::size_t buffer_length = 0;    // bytes read ahead, or bytes waiting to be written
    std::int64_t position = 0;
    std::int64_t host_read_end = 0;   // where the last read from the host stopped

    bool write_failed = false;        // data that was accepted never reached the file
    std::optional<DosDateTime> stamp;
    bool written_since_stamp = false;

    std::function<void(std::span<const std::uint8_t>)> write_observer;
    std::function<void(std::span<const std::uint8_t>)> read_observer;
    std::int64_t read_end = -1;           // reads stop here as at the end of the file; -1: no limit
    std::size_t buffer_observed = 0;  // bytes at the buffer's start already shown to the observer
    std::uint64_t write_behind_stride = 0;
    std::int64_t write_behind_from = 0;   // first byte whose write-back has not been started
    // Declared after the descriptor, so that it stops before the descriptor closes.
    std::unique_ptr<FileFlusher> flusher;

    // Data up to `end` has gone to the host: once a stride has gathered, the flusher
    // takes it to the disk while the writer goes on.
    void written_out_to(std::int64_t end)
    {
        if (write_behind_stride == 0 || end - write_behind_from < static_cast<std::int64_t>(write_behind_stride))
            return;
        // Without a flusher the write-back is at least started; without a wait it neither
        // blocks nor takes the error that the final flush must report.
        if (flusher)
            flusher->request_flush();
        else
            ::sync_file_range(descriptor.get(), write_behind_from, end - write_behind_from, SYNC_FILE_RANGE_WRITE);
        write_behind_from = end;
    }

    // A failed background flush counts as a write that never reached the file.
    bool has_failed()
    {
        if (flusher && flusher->failed())
            write_failed = true;
        return write_failed;
    }

    void start_background_flushes()
    {
        if (write_behind_stride != 0 && writable && descriptor.valid() && !flusher)
            flusher = FileFlusher::start(descriptor.get());
    }

    // Waits for the flush in flight and keeps its result.
    void stop_background_flushes()
    {
        if (!flusher)
            return;
        flusher->stop();
        has_failed();
        flusher.reset();
    }

    // The observer sees buffered writes in whole pieces, which costs it far fewer calls.
    void show_buffered_writes()
    {
        if (use != BufferUse::Writing || buffer_observed >= buffer_length)
            return;
        if (write_observer)
            write_observer(std::span(buffer).subspan(buffer_observed, buffer_length - buffer_observed));
        buffer_observed = buffer_length;
    }

    bool flush_buffer()
    {
        show_buffered_writes();
        buffer_observed = 0;
        if (use != BufferUse::Writing) {
            use = BufferUse::Empty;
            buffer_length = 0;
            return true;
        }
        const bool complete = write_at(descriptor.get(), buffer.data(), buffer_length, buffer_offset) == buffer_length;
        if (!complete)
            write_failed = true;
        else
            written_out_to(buffer_offset + static_cast<std::int64_t>(buffer_length));
        use = BufferUse::Empty;
        buffer_length = 0;
        return complete;
    }

    bool apply_stamp()
    {
        auto seconds = static_cast<time_t>(unix_from_dos(*stamp));
        const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        return ::futimens(descriptor.get(), times) == 0;
    }

    bool holds_for_reading(std::int64_t offset) const
    {
        return use == BufferUse::Reading && offset >= buffer_offset
            && offset < buffer_offset + static_cast<std::int64_t>(buffer_length);
    }
};

File FileFromDescriptor::adopt(HostDescriptor descriptor, std::string dos_path, std::string host_path, OpenMode mode)
{
    File file;
    file.m_state->descriptor = std::move(descriptor);
    file.m_state->dos_path = std::move(dos_path);
    file.m_state->host_path = std::move(host_path);
    file.m_state->readable = mode != OpenMode::Write;
    file.m_state->writable = mode != OpenMode::Read;
    return file;
}

int FileFromDescriptor::descriptor_of(const File& file)
{
    return file.m_state && file.m_state->descriptor.valid() ? file.m_state->descriptor.get() : -1;
}

const std::string& FileFromDescriptor::host_path_of(const File& file)
{
    static const std::string none;
    return file.m_state ? file.m_state->host_path : none;
}

File::File() : m_state(std::make_unique<State>()) {}

// A handle still open here has no caller left to tell; one that cares closes it first.
File::~File()
{
    if (is_open())
        static_cast<void>(close());
}

File::File(File&& other) noexcept : m_state(std::move(other.m_state)) {}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (is_open())
            static_cast<void>(close());   // as in the destructor
        m_state = std::move(other.m_state);
    }
    return *this;
}

Result<File> File::open(std::string_view dos_path, OpenMode mode)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error();
    if (faults::open_fails(resolved->host_path))
        return DosError::AccessDenied;
    const bool writing = mode != OpenMode::Read;
    if (!S_ISREG(resolved->status.st_mode) || (writing && is_read_only(resolved->status)))
        return DosError::AccessDenied;

    int access = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
    HostDescriptor descriptor(::open(resolved->host_path.c_str(), access | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
        return open_error(errno);
    if (writing ? !is_writable_regular_file(descriptor.get()) : !is_regular_file(descriptor.get()))
        return DosError::AccessDenied;
    make_blocking(descriptor.get());
    return FileFromDescriptor::adopt(std::move(descriptor), format_dos_path(resolved->dos),
                                     std::move(resolved->host_path), mode);
}

Result<File> File::create(std::string_view dos_path, std::uint8_t attributes)
{
    const bool read_only = (attributes & attribute::read_only) != 0;
    // A second round only when the name appeared or vanished between the lookup and the open.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto resolved = resolve_dos_path(dos_path, Lookup::MayBeMissing);
        if (!resolved)
            return resolved.error();
        if (resolved->is_root || faults::open_fails(resolved->host_path))
            return DosError::AccessDenied;
        const auto& host = resolved->host_path;

        HostDescriptor descriptor;
        if (resolved->exists) {
            if (!S_ISREG(resolved->status.st_mode) || is_read_only(resolved->status))
                return DosError::AccessDenied;
            descriptor = HostDescriptor(::open(host.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
            if (!descriptor.valid() && errno == ENOENT)
                continue;
            if (!descriptor.valid())
                return open_error(errno);
            if (!is_writable_regular_file(descriptor.get()))
                return DosError::AccessDenied;
            if (::ftruncate(descriptor.get(), 0) != 0)
                return dos_error_from_errno(errno);
            struct stat status {};
            if (read_only && (::fstat(descriptor.get(), &status) != 0
                              || ::fchmod(descriptor.get(), status.st_mode & 07555) != 0))
                return dos_error_from_errno(errno);
        } else {
            descriptor = HostDescriptor(::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                               read_only ? 0444 : 0666));
            if (!descriptor.valid() && errno == EEXIST)
                continue;
            if (!descriptor.valid())
                return open_error(errno);
        }
        make_blocking(descriptor.get());
        return FileFromDescriptor::adopt(std::move(descriptor), format_dos_path(resolved->dos), host,
                                         OpenMode::ReadWrite);
    }
    return DosError::AccessDenied;
}

bool File::is_open() const { return m_state && m_state->descriptor.valid(); }

const std::string& File::dos_path() const
{
    static const std::string none;
    return m_state ? m_state->dos_path : none;
}

std::int64_t File::read(std::span<std::uint8_t> buffer)
{
    if (!is_open() || !m_state->readable || faults::read_fails(m_state->host_path))
        return -1;
    auto& state = *m_state;
    if (state.use == State::BufferUse::Writing && !state.flush_buffer())
        return -1;
    if (state.read_end >= 0) {
        std::int64_t left = std::max<std::int64_t>(state.read_end - state.position, 0);
        if (static_cast<std::uint64_t>(left) < buffer.size())
            buffer = buffer.first(static_cast<std::size_t>(left));
    }

    std::size_t done = 0;
    while (done < buffer.size()) {
        if (state.holds_for_reading(state.position)) {
            auto start = static_cast<std::size_t>(state.position - state.buffer_offset);
            std::size_t count = std::min(state.buffer_length - start, buffer.size() - done);
            copy_bytes(buffer.data() + done, state.buffer.data() + start, count);
            done += count;
            state.position += static_cast<std::int64_t>(count);
            continue;
        }
        std::size_t wanted = buffer.size() - done;
        if (wanted >= direct_transfer) {
            std::int64_t count = read_at(state.descriptor.get(), buffer.data() + done, wanted, state.position);
            if (count < 0)
                return -1;
            done += static_cast<std::size_t>(count);
            state.position += count;
            state.host_read_end = state.position;
            break;
        }
        std::size_t fill = buffer_capacity;
        if (state.position != state.host_read_end) {
            const std::size_t page = page_size();
            fill = page - static_cast<std::size_t>(state.position % static_cast<std::int64_t>(page));
            if (fill < read_after_seek)
                fill += page;
            fill = std::min(fill, buffer_capacity);
        }
        state.buffer.resize(buffer_capacity);
        std::int64_t count = read_at(state.descriptor.get(), state.buffer.data(), fill, state.position);
        if (count < 0)
            return -1;
        state.host_read_end = state.position + count;
        state.use = State::BufferUse::Reading;
        state.buffer_offset = state.position;
        state.buffer_length = static_cast<std::size_t>(count);
        if (count == 0)
            break;
    }
    if (state.read_observer && done > 0)
        state.read_observer(buffer.first(done));
    return static_cast<std::int64_t>(done);
}

std::int64_t File::write(std::span<const std::uint8_t> data)
{
    if (!is_open() || !m_state->writable)
        return -1;
    auto& state = *m_state;
    auto accepted = data.first(faults::bytes_allowed_for_write(data.size()));
    if (state.has_failed())
        return -1;
    if (state.use == State::BufferUse::Reading)
        state.flush_buffer();
    const bool continues_buffer = state.use == State::BufferUse::Writing
        && state.position == state.buffer_offset + static_cast<std::int64_t>(state.buffer_length);
    if (state.use == State::BufferUse::Writing && !continues_buffer && !state.flush_buffer())
        return -1;
    state.written_since_stamp = true;

    // Writes reach the host in whole pages (a large piece that begins on a page straight from
    // the caller, the rest through the buffer up to a multiple of its size), so that the host
    // never sees a page written in part while the disk is taking it (which makes it wait).
    const std::size_t page = page_size();
    std::size_t done = 0;
    while (done < accepted.size()) {
        auto rest = accepted.subspan(done);
        if (state.use == State::BufferUse::Empty && state.position % page == 0 && rest.size() >= direct_transfer) {
            std::size_t whole = rest.size() / page * page;
            std::size_t written = write_at(state.descriptor.get(), rest.data(), whole, state.position);
            state.position += static_cast<std::int64_t>(written);
            done += written;
            if (state.write_observer)
                state.write_observer(rest.first(written));
            if (written != whole) {
                state.write_failed = true;
                return static_cast<std::int64_t>(done);
            }
            state.written_out_to(state.position);
            continue;
        }
        if (state.use == State::BufferUse::Empty) {
            state.buffer.resize(buffer_capacity);
            state.use = State::BufferUse::Writing;
            state.buffer_offset = state.position;
            state.buffer_length = 0;
        }
        const std::size_t end = buffer_capacity - static_cast<std::size_t>(state.buffer_offset % buffer_capacity);
        std::size_t piece = std::min(end - state.buffer_length, rest.size());
        copy_bytes(state.buffer.data() + state.buffer_length, rest.data(), piece);
        state.buffer_length += piece;
        state.position += static_cast<std::int64_t>(piece);
        done += piece;
        if (state.buffer_length == end && !state.flush_buffer())
            return -1;
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t File::copy_from(File& source, std::uint64_t count)
{
    if (!is_open() || !m_state->writable || !source.is_open() || !source.m_state->readable || this == &source
        || !faults::kernel_copies_allowed())
        return -1;
    auto& state = *m_state;
    auto& from = *source.m_state;
    if (from.read_end >= 0 || from.read_observer || state.write_observer || state.has_failed())
        return -1;
    if (from.use == State::BufferUse::Writing && !from.flush_buffer())
        return -1;
    if (state.use != State::BufferUse::Empty && !state.flush_buffer())
        return -1;
    if (count == 0)
        return 0;
    loff_t in = from.position;
    loff_t out = state.position;
    ssize_t copied;
    do
        copied = ::copy_file_range(from.descriptor.get(), &in, state.descriptor.get(), &out,
                                   static_cast<std::size_t>(std::min<std::uint64_t>(count, SSIZE_MAX)), 0);
    while (copied < 0 && errno == EINTR);
    if (copied < 0)
        return -1;
    from.position += copied;
    from.host_read_end = from.position;
    state.position += copied;
    if (copied > 0) {
        state.written_since_stamp = true;
        state.written_out_to(state.position);
    }
    return copied;
}

std::int64_t File::seek(std::int64_t offset, SeekOrigin origin)
{
    if (!is_open())
        return -1;
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = m_state->position;
    else if (origin == SeekOrigin::End && (base = size()) < 0)
        return -1;
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return -1;
    m_state->position = base + offset;
    return m_state->position;
}

std::int64_t File::size()
{
    if (!is_open())
        return -1;
    struct stat status {};
    if (::fstat(m_state->descriptor.get(), &status) != 0)
        return -1;
    std::int64_t size = status.st_size;
    if (m_state->use == State::BufferUse::Writing)
        size = std::max(size, m_state->buffer_offset + static_cast<std::int64_t>(m_state->buffer_length));
    return size;
}

Result<std::int64_t> File::modification_time()
{
    if (!is_open())
        return DosError::InvalidHandle;
    if (m_state->stamp)
        return unix_from_dos(*m_state->stamp);
    struct stat status {};
    if (::fstat(m_state->descriptor.get(), &status) != 0)
        return dos_error_from_errno(errno);
    return static_cast<std::int64_t>(status.st_mtime);
}

Result<DosDateTime> File::date_time()
{
    if (!is_open())
        return DosError::InvalidHandle;
    if (m_state->stamp)
        return *m_state->stamp;
    auto seconds = modification_time();
    if (!seconds)
        return seconds.error();
    return dos_date_time_of(*seconds);
}

DosError File::set_date_time(DosDateTime packed)
{
    if (!is_open())
        return DosError::InvalidHandle;
    if (!m_state->flush_buffer())
        return DosError::WriteFault;
    m_state->stamp = packed;
    m_state->written_since_stamp = false;
    if (!m_state->apply_stamp())
        return dos_error_from_errno(errno);
    return DosError::None;
}

bool File::truncate(std::int64_t length)
{
    if (!is_open() || !m_state->writable || length < 0)
        return false;
    auto& state = *m_state;
    if (!state.flush_buffer())
        return false;
    state.stop_background_flushes();
    const bool cut = ::ftruncate(state.descriptor.get(), static_cast<off_t>(length)) == 0;
    state.start_background_flushes();
    if (!cut)
        return false;
    state.written_since_stamp = true;
    state.write_behind_from = std::min(state.write_behind_from, length);
    return true;
}

void File::end_reads_at(std::int64_t end)
{
    if (m_state)
        m_state->read_end = end < 0 ? -1 : end;
}

void File::observe_reads(std::function<void(std::span<const std::uint8_t>)> observer)
{
    if (m_state)
        m_state->read_observer = std::move(observer);
}

void File::observe_writes(std::function<void(std::span<const std::uint8_t>)> observer)
{
    if (!m_state)
        return;
    m_state->show_buffered_writes();
    m_state->write_observer = std::move(observer);
}

void File::write_behind(std::uint64_t stride)
{
    if (!m_state)
        return;
    auto& state = *m_state;
    state.write_behind_stride = faults::write_behind_stride(stride);
    state.write_behind_from = state.position;
    if (state.write_behind_stride == 0)
        state.stop_background_flushes();
    else
        state.start_background_flushes();
}

bool File::write_out()
{
    if (!is_open())
        return false;
    const bool written = m_state->flush_buffer();
    return !m_state->has_failed() && written;
}

bool File::flush_to_disk()
{
    if (!is_open())
        return false;
    auto& state = *m_state;
    bool flushed = state.flush_buffer();
    state.stop_background_flushes();
    faults::disk_flush_made();
    if (::fsync(state.descriptor.get()) != 0 || faults::flush_fails())
        state.write_failed = true;
    state.start_background_flushes();
    return flushed && !state.write_failed;
}

bool File::close()
{
    if (!is_open())
        return false;
    auto& state = *m_state;
    bool ok = state.flush_buffer();
    state.stop_background_flushes();
    ok = ok && !state.write_failed;
    if (state.stamp && state.written_since_stamp)
        ok = state.apply_stamp() && ok;
    ok = state.descriptor.close() && ok;
    if (faults::close_fails())
        ok = false;
    state.buffer = {};
    state.use = State::BufferUse::Empty;
    return ok;
}

Result<std::string> file_exists_full_path(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    if (!resolved)
        return resolved.error();
    if (faults::open_fails(resolved->host_path) || !S_ISREG(resolved->status.st_mode))
        return DosError::AccessDenied;
    HostDescriptor descriptor(::open(resolved->host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!descriptor.valid())
        return open_error(errno);
    return format_dos_path(resolved->dos);
}

}
