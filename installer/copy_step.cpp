/*
 * Runs one copy step: the source becomes a list of entries, the destination directory is made if
 * needed, and the entries are copied disk by disk. copy_step wraps run_step with the shared buffer
 * and the closing event, copy_disk_by_disk picks the order, and copy_entry repeats one entry until
 * it is copied or given up. The handler's answers decide between retrying, skipping and ending. A
 * code other than done travels up unchanged and becomes the step's result.
 */
#include "installer/copy_step.h"

#include "installer/copy_buffer.h"
#include "installer/file_copying.h"
#include "installer/install_directories.h"
#include "installer/script_lookups.h"
#include "installer/script_paths.h"

#include "platform/files/drives.h"
#include "platform/files/file_operations.h"
#include "platform/text_and_time/charset.h"

#include <string>
#include <vector>

namespace installer {

namespace {

// One pass is made per character, in this order, so the user changes disks in a fixed sequence.
constexpr std::string_view disk_order = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool names_a_disk(std::string_view entry)
{
    // The length is tested first, so entry[1] exists; "2:FILE" names disk 2.
    return entry.size() >= 2 && entry[1] == ':';
}

// Disk identifiers are compared with bit 5 ignored, so a and A are one disk.
bool copied_in_pass(std::string_view entry, char disk)
{
    // 'a' (0x61) and 'A' (0x41) both become 0x41. Digits lose the bit on both sides, so they still
    // match only themselves.
    if (names_a_disk(entry))
        return (entry[0] & ~0x20) == (disk & ~0x20);
    // Entries without a disk go with disk 1; empty ones match no pass.
    return disk == '1' && !entry.empty();
}

// Whether the current directory can be changed into the directory and back.
bool directory_exists(const std::string& dos_directory)
{
    if (dos_directory.empty())
        return true;
    auto full = platform::full_dos_path(dos_directory);
    if (!full)
        return false;
    // The drive is passed as a number counted from A, so C gives 2. Its current directory is
    // saved, because the test below changes it.
    auto saved = platform::current_directory((full->front() & ~0x20) - 'A');
    if (!saved || platform::change_current_directory(*full) != platform::DosError::None)
        return false;
    (void)platform::change_current_directory(*saved);
    return true;
}

struct SourceList {
    bool found = true;
    std::vector<std::string> entries;
};

SourceList source_list(std::string_view source)
{
    SourceList list;
    // Reads the first character, so the source must not be empty; copy_step sees to that. "#NAME"
    // stands for the section NAME, anything else is itself the only entry.
    if (source.front() != '#') {
        list.entries.emplace_back(source);
        return list;
    }
    auto first = find_section(nullptr, source.substr(1));
    list.found = first.has_value();
    for (auto entry = first; entry; entry = next_entry(*entry))
        list.entries.emplace_back(entry->text());
    return list;
}

// Copies one entry, asking for its disk and reporting its failures until it
// is copied or left. Returns 0 to go on, else the step's result.
int copy_entry(std::string_view entry, const std::string& destination_directory, CopyEventHandler& handler)
{
    std::string specification;
    get_field(entry, 1, specification);
    std::string source_path = resolve_spec(specification);
    std::string failed_file;
    int result = copy_spec(source_path, destination_directory, &failed_file);
    while (result != copy_result::done) {
        // These two codes mean that nothing was found, so another disk may help. When it is not
        // given, control falls through to the error report below.
        if (result == copy_result::no_match || result == copy_result::path_not_found) {
            const std::string name(name_part(source_path));
            // The handler sees and may change only the directory; the file name is kept aside and
            // joined on again for the next try.
            std::string searched = source_path;
            cut_to_directory(searched);
            char disk = specification.empty() ? '\0' : specification.front();
            DiskAnswer answer = handler.need_disk(disk, searched);
            if (answer == DiskAnswer::Abort)
                return result;
            if (answer == DiskAnswer::TryAgain) {
                source_path = searched;
                join_path(source_path, name);
                failed_file.clear();
                result = copy_spec(source_path, destination_directory, &failed_file);
                continue;
            }
        }
        // Drops a directory the handler supplied, so a retry after an error starts from the place
        // the script names.
        source_path = resolve_spec(specification);
        // The file where the copy failed, when it got that far; else what was looked for.
        const std::string error_path = failed_file.empty() ? source_path : failed_file;
        switch (handler.copy_error(result, error_path)) {
        case ErrorAnswer::Abort:
            return result;
        case ErrorAnswer::Ignore:
            // An ignored failure counts as done, so the step goes on with the next entry.
            return copy_result::done;
        case ErrorAnswer::Retry:
            failed_file.clear();
            result = copy_spec(source_path, destination_directory, &failed_file);
            break;
        }
    }
    return copy_result::done;
}

int copy_disk_by_disk(const std::vector<std::string>& list, const std::string& destination_directory,
                      CopyEventHandler& handler)
{
    // Entries not yet reached by a pass; at 0 the remaining disks are skipped. Filtered entries
    // count as reached too.
    std::size_t pending = list.size();
    for (char disk : disk_order) {
        if (pending == 0)
            break;
        for (std::size_t index = 0; index < list.size(); ++index) {
            const std::string& entry = list[index];
            if (!copied_in_pass(entry, disk))
                continue;
            --pending;
            if (!handler.copy_filter(static_cast<int>(index), entry))
                continue;
            // The two progress calls end the step with different codes: here the file has not been
            // copied yet, after copy_entry it has been dealt with.
            if (!handler.copy_progress(copy_stage::before_file, entry))
                return copy_result::ended_before_file;
            if (int result = copy_entry(entry, destination_directory, handler); result != copy_result::done)
                return result;
            if (!handler.copy_progress(copy_stage::after_file, entry))
                return copy_result::ended_after_file;
        }
    }
    return copy_result::done;
}

int run_step(std::string_view source, const std::string& destination_directory, CopyEventHandler& handler)
{
    SourceList list = source_list(source);
    // A missing section is not an error: nothing is copied, and copy_begin is not raised.
    if (!list.found)
        return copy_result::done;
    // A directory that cannot be named cannot be made: the step ends as when making it fails.
    if (!path_fits(destination_directory)) {
        (void)handler.copy_error(copy_result::path_too_long, destination_directory);
        return copy_result::path_too_long;
    }
    // The platform calls get the OEM form of the path, while the handler is given the Windows
    // text.
    std::string directory = platform::ansi_to_oem(destination_directory);
    if (!directory_exists(directory)) {
        if (platform::DosError made = platform::make_directory(directory); made != platform::DosError::None) {
            // The step ends with the code whatever the user answers.
            (void)handler.copy_error(platform::code(made), destination_directory);
            return platform::code(made);
        }
    }
    // Raised only once the directory is there, whereas copy_end also follows the earlier returns,
    // so it can arrive without a copy_begin.
    handler.copy_begin();
    return copy_disk_by_disk(list.entries, destination_directory, handler);
}

}

int copy_step(std::string_view source, std::string_view destination, CopyEventHandler& handler)
{
    if (source.empty() || destination.empty())
        return copy_result::done;
    // The step runs even without a buffer; the flag makes sure that only a use that was counted is
    // released.
    bool holds_buffer = acquire_copy_buffer();
    int result = run_step(source, resolve_spec(destination), handler);
    handler.copy_end(result);
    if (holds_buffer)
        release_copy_buffer();
    return result;
}

}
