#include "installer/file_copying.h"

#include "installer/copy_buffer.h"
#include "installer/copy_events.h"
#include "installer/install_directories.h"
#include "installer/script_paths.h"

#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_find.h"
#include "platform/files/name_lookup.h"
#include "platform/files/temp_file.h"
#include "platform/files/test_hooks.h"
#include "platform/text_and_time/charset.h"

#include <cstdint>
#include <span>

namespace installer {

namespace {

using platform::DosError;

// Normal, read-only and system files; hidden files and directories are not copied.
constexpr std::uint8_t find_mask = platform::attribute::read_only | platform::attribute::system;
constexpr std::string_view temp_prefix = "VXI";

struct FileOutcome {
    int code = copy_result::done;
    bool at_destination = false;
};

// The source cannot be opened or dated: access denied, whatever the host
// said, so that a file that went missing after it was found asks for no disk.
constexpr FileOutcome source_refused{ platform::code(DosError::AccessDenied), false };
constexpr FileOutcome source_unreadable{ copy_result::read_fault, false };

// The destination cannot be created, written or put in place. A file that
// does not fit is a write fault, whichever step ran out of room; anything
// else is access denied, never a code that would ask for a disk.
FileOutcome destination_failure(DosError error)
{
    bool no_room = error == DosError::DiskFull || error == DosError::WriteFault;
    return { no_room ? copy_result::write_fault : platform::code(DosError::AccessDenied), true };
}

// The text behind the first "." is "sys": the file may be stored as X.SY$.
bool may_be_stored_as_sy_dollar(std::string_view path)
{
    std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || path.size() - dot - 1 != 3)
        return false;
    return platform::ansi_lower(path.substr(dot + 1)) == "sys";
}

bool has_wildcards(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// Closes and removes an unfinished destination file on every path.
class UnfinishedFile {
public:
    explicit UnfinishedFile(platform::File& file) : m_file(file) {}
    ~UnfinishedFile() { (void)platform::discard_temp_file(m_file); }
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

private:
    platform::File& m_file;
};

// A long destination file that replaces one is flushed in strides of this size
// while it is still being written, so that the flush before it takes the name
// waits only for the last part and the disk works while the source is read.
constexpr std::uint64_t write_behind_stride = 8u << 20;
// What the kernel is asked to copy at a time: a whole stride at most, so that the write-behind
// takes each one as it is complete.
constexpr std::uint64_t kernel_copy_piece = 4u << 20;

FileOutcome copy_file(platform::File& source, const std::string& source_path, const std::string& destination_path,
                      std::span<std::uint8_t> buffer)
{
    auto date_time = source.date_time();
    if (!date_time)
        return source_refused;

    // A read-only file is not overwritten, as creating it over one is refused.
    platform::TargetFound target;
    auto written = platform::create_unnamed_temp_file_beside(destination_path, temp_prefix, &target);
    if (!written)
        return destination_failure(written.error());
    UnfinishedFile unfinished(*written);
    // Only a file that replaces another is flushed, and only one longer than a stride has
    // anything to flush while it is written.
    if (target.exists && source.size() > static_cast<std::int64_t>(write_behind_stride))
        written->write_behind(write_behind_stride);

    // The kernel copies what it can without passing the data through memory; the copy buffer
    // carries whatever it leaves (all of it where it cannot copy), and its reads and writes
    // meet and report any error, as every copy did before.
    while (written->copy_from(source, kernel_copy_piece) > 0)
        platform::faults::pause_point("installer-copy-piece");
    for (;;) {
        std::int64_t count = source.read(buffer);
        if (count < 0)
            return source_unreadable;
        if (count == 0)
            break;
        if (written->write(buffer.first(static_cast<std::size_t>(count))) != count)
            return { copy_result::write_fault, true };
    }
    if (written->set_date_time(*date_time) != DosError::None)
        return { copy_result::write_fault, true };
    // The copy keeps the source's permission bits, so the programs stay programs that can be
    // started, less write permission for others.
    std::optional<unsigned> permissions = platform::file_permissions(source_path);
    if (permissions)
        *permissions &= 0775;
    // A new file takes its name without waiting for the disk: the distribution still holds
    // the data, and nothing stood under that name. One that replaces a file (a reinstall)
    // reaches the disk before the old one goes. The name was looked up, ignoring case, when
    // the file was made; it goes in under the spelling found then, without a second search.
    platform::ExactNames found_names;
    if (DosError placed = platform::put_temp_file_in_place(*written, target.dos_path, {}, permissions,
                                                           platform::PlacingFlush::WhenReplacing);
        placed != DosError::None)
        return destination_failure(placed);
    return {};
}

// The files one source path names, one after the other. A pattern is
// matched against the directory's listing; a plain name is looked up by
// itself, which costs the same in a directory of a few files or of thousands.
class SourceFiles {
public:
    // The first match's name (as the disk spells it, for a plain name once it is opened).
    DosError first(const std::string& path, std::string& name)
    {
        m_pattern = has_wildcards(name_part(path));
        if (m_pattern) {
            platform::FindEntry match;
            DosError found = m_find.first(path, find_mask, match);
            name = match.name;
            return found;
        }
        auto attributes = platform::get_file_attributes(path);
        if (!attributes)
            return attributes.error();
        if (*attributes & not_found & ~find_mask)
            return DosError::FileNotFound;
        name = name_part(path);
        return DosError::None;
    }
    DosError next(std::string& name)
    {
        if (!m_pattern)
            return DosError::NoMoreFiles;
        platform::FindEntry match;
        DosError found = m_find.next(match);
        name = match.name;
        return found;
    }
    // A plain name takes the spelling of the file it opened, as a search would give it.
    bool takes_spelling_of_opened_file() const { return !m_pattern; }

private:
    // What the search finds only when the mask asks for it.
    static constexpr std::uint8_t not_found =
        platform::attribute::hidden | platform::attribute::system | platform::attribute::directory;
    bool m_pattern = false;
    platform::FileFind m_find;
};
}

int copy_spec(std::string_view source_path, std::string_view destination_directory, std::string* failed_file)
{
    auto fail_at = [failed_file](std::string_view path, int code) {
        if (failed_file)
            *failed_file = path;
        return code;
    };
    if (!path_fits(source_path))
        return fail_at(source_path, copy_result::path_too_long);
    if (!path_fits(destination_directory))
        return fail_at(destination_directory, copy_result::path_too_long);

    if (!acquire_copy_buffer())
        return copy_result::no_buffer;
    struct Release {
        ~Release() { release_copy_buffer(); }
    } release;

    const std::string source = platform::ansi_to_oem(source_path);
    const std::string target_directory = platform::ansi_to_oem(destination_directory);

    SourceFiles matches;
    std::string name;
    std::string pattern = source;
    bool stored_variant = false;
    DosError found = DosError::FileNotFound;
    if (may_be_stored_as_sy_dollar(source)) {
        std::string variant = source;
        variant.back() = '$';
        found = matches.first(variant, name);
        if (found == DosError::None) {
            pattern = variant;
            stored_variant = true;
        }
    }
    if (found != DosError::None)
        found = matches.first(source, name);
    if (found == DosError::PathNotFound)
        return copy_result::path_not_found;
    if (found != DosError::None)
        return copy_result::no_match;

    std::string source_directory = pattern;
    cut_to_directory(source_directory);
    do {
        std::string from = source_directory;
        join_path(from, name);
        if (!path_fits(from))
            return fail_at(platform::oem_to_ansi(from), copy_result::path_too_long);
        auto source_file = platform::File::open(from, platform::OpenMode::Read);
        if (source_file && matches.takes_spelling_of_opened_file())
            name = name_part(source_file->dos_path());
        std::string stored_name = name;
        if (stored_variant) {
            // X.SY$ on the disk becomes X.SYS in the target.
            if (has_wildcards(name_part(source)))
                stored_name.back() = source.back();
            else
                stored_name = name_part(source);
        }
        std::string to = target_directory;
        join_path(to, stored_name);
        if (!path_fits(to))
            return fail_at(platform::oem_to_ansi(to), copy_result::path_too_long);
        FileOutcome outcome = source_file ? copy_file(*source_file, from, to, copy_buffer()) : source_refused;
        if (outcome.code != copy_result::done)
            return fail_at(platform::oem_to_ansi(outcome.at_destination ? to : from), outcome.code);
    } while (matches.next(name) == DosError::None);
    return copy_result::done;
}

}
