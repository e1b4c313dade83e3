/*
 * Copies, moves and deletes whole files, reporting failures as numbers instead of showing them. A
 * move on one drive is a rename; across drives it runs the copy first and touches the source only
 * once that has succeeded.
 */
#include "engine/context/file_routines.h"

#include "engine/context/read_fully.h"
#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_operations.h"
#include "state/message_number.h"

#include <memory>
#include <new>

namespace engine {

namespace {

// Halving from 61440 reaches 120 after nine steps; the next half, 60, is below the minimum and
// ends the attempts.
constexpr std::size_t largest_copy_buffer = 61440;
constexpr std::size_t smallest_copy_buffer = 120;

bool same_drive(const std::string& a, const std::string& b)
{
    // Only the first characters are compared, with a to z folded to capitals, so both paths are
    // expected to begin with a drive letter.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return !a.empty() && !b.empty() && upper(a[0]) == upper(b[0]);
}

}

int copy_file(const std::string& source, const std::string& destination)
{
    std::size_t size = largest_copy_buffer;
    std::unique_ptr<std::uint8_t[]> buffer;
    while (!(buffer = std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]))) {
        size /= 2;
        if (size < smallest_copy_buffer)
            return state::message::no_memory;
    }

    // The buffer, the source and its date are all obtained before the destination is created, so a
    // failure in any of them leaves an existing destination untouched.
    auto in = platform::File::open(source, platform::OpenMode::Read);
    if (!in)
        return state::message::open_failed;
    auto date_time = in->date_time();
    if (!date_time)
        return state::message::date_time_query_failed;
    auto out = platform::File::create(destination);
    if (!out)
        return state::message::create_failed;

    int failure = 0;
    for (;;) {
        std::int64_t got = read_fully(*in, { buffer.get(), size });
        if (got < 0) {
            failure = state::message::read_failed;
            break;
        }
        // Zero bytes means the end of the file; an empty source gets here on the first pass and
        // yields an empty copy.
        if (got == 0)
            break;
        if (out->write({ buffer.get(), static_cast<std::size_t>(got) }) != got) {
            failure = state::message::write_failed;
            break;
        }
    }
    static_cast<void>(in->close());   // only read: a failed close changes nothing
    // A copy that did not take the date is still whole: no failure is reported for it.
    if (failure == 0)
        static_cast<void>(out->set_date_time(*date_time));
    // Closing can bring up a write failure that had not shown before, so it counts as one, but an
    // earlier failure keeps its own number.
    if (!out->close() && failure == 0)
        failure = state::message::write_failed;
    // Done after the close, so that the file is no longer held open when it is removed.
    if (failure != 0)
        platform::remove_file(destination);
    return failure;
}

int move_file(const std::string& source, const std::string& destination)
{
    if (same_drive(source, destination))
        return platform::rename_file(source, destination) == platform::DosError::None ? 0 : -1;
    if (int result = copy_file(source, destination); result != 0)
        return result;
    // From here on the copy is complete; a failure below leaves it in place beside the source.
    auto attributes = platform::get_file_attributes(source);
    if (!attributes)
        return state::message::attributes_query_failed;
    if ((*attributes & platform::attribute::read_only)
        && platform::set_file_attributes(source, *attributes & ~platform::attribute::read_only)
            != platform::DosError::None)
        return state::message::set_attributes_failed;
    return platform::remove_file(source) == platform::DosError::None ? 0 : -1;
}

int delete_file(const std::string& path, bool make_writable)
{
    if (make_writable) {
        // When the attributes cannot be read, deletion is still tried and its result decides.
        auto attributes = platform::get_file_attributes(path);
        if (attributes && (*attributes & platform::attribute::read_only)
            && platform::set_file_attributes(path, *attributes & ~platform::attribute::read_only)
                != platform::DosError::None)
            return -1;
    }
    return platform::remove_file(path) == platform::DosError::None ? 0 : -1;
}

}
