/*
 * Deletes a file without overwriting it and counts its listed size as done. Links go to
 * delete_link_as_itself; other files are tried once, and a failure leads to the read-only
 * question, whose answer decides on a second try.
 */
#include "plain_deletion.h"

#include "link_deletion.h"
#include "readonly_question.h"
#include "wipe.h"
#include "wipe_progress.h"

#include "platform/charset.h"
#include "platform/file_attributes.h"
#include "platform/file_operations.h"
#include "shell/messages.h"

namespace engine {

namespace {

constexpr int message_delete_failed = 5;

bool delete_file(const std::string& path, bool make_writable)
{
    if (make_writable) {
        auto attributes = platform::get_file_attributes(path);
        if (attributes && (*attributes & platform::attribute::read_only))
            platform::set_file_attributes(path, *attributes & ~platform::attribute::read_only);
    }
    return platform::remove_file(path) == platform::DosError::None;
}

}

int delete_without_wiping(const std::string& dos_path, std::uint64_t listed_size)
{
    // Tested first, so that a link never gets to the attribute change in delete_file.
    if (platform::is_symbolic_link(dos_path))
        return delete_link_as_itself(dos_path, listed_size);

    if (!delete_file(dos_path, readonly_answer_all())) {
        auto answer = ask_readonly_question(platform::oem_to_ansi(dos_path));
        if (answer && *answer != shell::QuestionAnswer::No && !delete_file(dos_path, true))
            shell::show_message(message_delete_failed);
    }
    // Reached after No or a failed deletion too, so the totals still move past this file.
    return report_wiped_bytes(listed_size, listed_size, listed_size);
}

}
