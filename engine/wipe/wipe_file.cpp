#include "engine/wipe/wipe.h"

#include "engine/wipe/internal/hiding_name.h"
#include "engine/wipe/internal/link_deletion.h"
#include "engine/wipe/internal/readonly_question.h"
#include "engine/wipe/internal/wipe_progress.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_operations.h"
#include "platform/files/held_directory.h"
#include "state/messages.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <span>

namespace engine {

namespace {

constexpr std::uint64_t piece_size = 16384;
// The DOS packed date 0 names no real day; its nearest real value is the
// earliest time a DOS date can hold, 1980-01-01 00:00:00 local time.
constexpr platform::DosDateTime zero_date { (0 << 9) | (1 << 5) | 1, 0 };

enum class Overwrite { Done, Aborted, Failed };

// A file of the wipe with its directory held: every open of the file goes
// below that directory and refuses a link in the file's place, so that a
// link swapped in after the file was chosen never leads the zeros or the
// date to its target.
struct FileInDirectory {
    platform::HeldDirectory directory;
    std::string name;

    static std::optional<FileInDirectory> of(const std::string& path)
    {
        auto full = platform::file_exists_full_path(path);   // the names as the disk spells them
        if (!full)
            return std::nullopt;
        std::size_t last = full->rfind('\\');
        auto directory = platform::HeldDirectory::open(full->substr(0, last == 2 ? 3 : last));
        if (!directory)
            return std::nullopt;
        return FileInDirectory { std::move(*directory), full->substr(last + 1) };
    }

    platform::Result<platform::File> open(platform::OpenMode mode) const { return directory.open_file(name, mode); }
};

// False when the file is to be left alone: the user said "&nein", the
// question could not be asked, or the file could not be made writable (reported).
bool make_writable_if_read_only(const std::string& path, const std::string& ansi_path)
{
    auto attributes = platform::get_file_attributes(path);
    if (!attributes || !(*attributes & platform::attribute::read_only))
        return true;
    if (!readonly_answer_all()) {
        auto answer = ask_readonly_question(ansi_path);
        if (!answer || *answer == state::QuestionAnswer::No)
            return false;
    }
    if (platform::set_file_attributes(path, *attributes & ~platform::attribute::read_only) != platform::DosError::None) {
        state::show_message(state::message::set_attributes_failed);
        return false;
    }
    return true;
}

// One pass of zeros from the start over the listed size, a progress report
// after every piece; the zeros reach the disk before it counts as done.
Overwrite overwrite_with_zeros(platform::File& file, std::span<const std::uint8_t> zeros, std::uint64_t file_size)
{
    std::uint64_t piece = std::min(file_size, piece_size);
    std::uint64_t written = 0;
    do {
        bool sought = file.seek(static_cast<std::int64_t>(written), platform::SeekOrigin::Begin) >= 0;
        if (!sought || file.write(zeros.first(piece)) != static_cast<std::int64_t>(piece)) {
            state::show_message(state::message::write_failed);
            static_cast<void>(file.close());   // already failing: the first error is the one reported
            return Overwrite::Failed;
        }
        written += piece;
        if (report_wiped_bytes(piece, file_size, written) == 1) {
            if (!file.close())
                state::show_message(state::message::write_failed);
            return Overwrite::Aborted;
        }
        if (written + piece > file_size)
            piece = file_size - written;
    } while (written < file_size);

    bool flushed = file.flush_to_disk();
    if (!file.close() || !flushed) {
        state::show_message(state::message::write_failed);
        return Overwrite::Failed;
    }
    return Overwrite::Done;
}

}

int wipe_file(const std::string& path, std::uint64_t file_size)
{
    if (platform::is_symbolic_link(path))
        return delete_link_as_itself(path, file_size);

    std::string hidden = hiding_name(path);
    std::unique_ptr<std::uint8_t[]> zeros(new (std::nothrow) std::uint8_t[piece_size]());
    if (!zeros) {
        state::show_message(state::message::no_memory);
        return 0;
    }
    std::string ansi_path = platform::oem_to_ansi(path);
    if (!make_writable_if_read_only(path, ansi_path))
        return 0;

    auto chosen = FileInDirectory::of(path);
    auto file = chosen ? chosen->open(platform::OpenMode::ReadWrite) : platform::DosError::FileNotFound;
    if (!file) {
        state::show_message(state::message::open_failed);
        return 0;
    }
    switch (overwrite_with_zeros(*file, std::span<const std::uint8_t>(zeros.get(), piece_size), file_size)) {
    case Overwrite::Aborted:
        return 1;
    case Overwrite::Failed:
        return 0;
    case Overwrite::Done:
        break;
    }
    zeros.reset();

    auto stamped = chosen->open(platform::OpenMode::Write);
    if (!stamped) {
        state::show_message(state::message::open_failed);
        return 0;
    }
    if (file_size == 0)
        report_wiped_bytes(0, 0, 0);
    if (stamped->set_date_time(zero_date) != platform::DosError::None)
        state::show_message(state::message::set_attributes_failed);
    if (!stamped->close()) {
        state::show_message(state::message::write_failed);
        return 0;
    }

    platform::DosError deleted = platform::rename_file(path, hidden) == platform::DosError::None
        ? platform::remove_file(hidden)
        : platform::remove_file(path);
    if (deleted != platform::DosError::None)
        state::show_message(state::message::delete_failed);
    return 0;
}

}
