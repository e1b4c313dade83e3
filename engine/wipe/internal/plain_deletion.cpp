/*
 * Tries the deletion once with the current all-answer flag and asks only if that fails; an answer
 * other than No brings a second try with the flag argument true.
 */
#include "engine/wipe/internal/plain_deletion.h"

#include "engine/context/file_routines.h"
#include "engine/wipe/internal/link_deletion.h"
#include "engine/wipe/internal/readonly_question.h"
#include "engine/wipe/wipe.h"
#include "engine/wipe/internal/wipe_progress.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/file_attributes.h"
#include "state/messages.h"

namespace engine {

int delete_without_wiping(const std::string& dos_path, std::uint64_t listed_size)
{
    if (platform::is_symbolic_link(dos_path))
        return delete_link_as_itself(dos_path, listed_size);

    if (delete_file(dos_path, readonly_answer_all()) != 0) {
        // After No, or when the question could not be asked, the file stays, yet its size is
        // counted below.
        auto answer = ask_readonly_question(platform::oem_to_ansi(dos_path));
        if (answer && *answer != state::QuestionAnswer::No && delete_file(dos_path, true) != 0)
            state::show_message(state::message::delete_failed);
    }
    return report_wiped_bytes(listed_size, listed_size, listed_size);
}

}
