/*
 * Decides whether a member may be written under its name, and later moves the finished temporary
 * file there. ExtractionTarget keeps the directory prefix, the held directory and the program's
 * path for the whole extraction. create_output_file comes first and writes no member data; its
 * result steers the caller, and install_output_file follows once the data is complete.
 */
#include "engine/archive/internal/output_file.h"

#include "engine/context/engine_context.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/file_attributes.h"
#include "platform/files/system_info.h"
#include "state/messages.h"
#include "state/operation_state.h"

namespace engine {

namespace {

// The plain comparison of the paths, and the identity of the file that stands under the name (when one does).
bool names_same_file(const std::string& path, const std::string& name, const platform::HeldDirectory& target,
                     bool exists, const std::string& other)
{
    // The identity test catches the same file reached by a differently spelled path; it needs a
    // file under the name, hence `exists`.
    return !other.empty() && (path == other || (exists && target.holds_same_file(name, other)));
}

// -1 when the user passes the file over; 1 to go on; 0 when a string cannot be loaded (string_not_loaded shown).
int ask_before_overwriting(const std::string& name)
{
    auto lead = state::load_string(state::message::file_named);
    auto question = state::load_string(state::message::exists_overwrite);
    if (!lead || !question) {
        state::show_message(state::message::string_not_loaded);
        return 0;
    }
    state::set_message_text(*lead + platform::oem_to_ansi(name) + *question);
    switch (state::ask_question()) {
    case state::QuestionAnswer::No:
        return -1;
    case state::QuestionAnswer::All:
        // Later members then skip the question in create_output_file.
        state::operation_state().ask_overwrite = false;
        return 1;
    case state::QuestionAnswer::Yes:
        return 1;
    }
    // An answer outside the three cases counts as No, so nothing is overwritten.
    return -1;
}

}

ExtractionTarget::ExtractionTarget(std::string directory)
    : m_directory(std::move(directory)), m_program_path(platform::module_path())
{
    // "C:" stays as it is, since "C:\" would mean the root instead of the drive's current
    // directory; an empty directory stays empty for the same reason.
    if (!m_directory.empty() && m_directory.back() != '\\' && m_directory.back() != ':')
        m_directory += '\\';
}

const platform::HeldDirectory* ExtractionTarget::held()
{
    if (!m_held) {
        auto opened = platform::HeldDirectory::open(m_directory);
        if (!opened)
            return nullptr;
        m_held = std::move(opened.value());
    }
    // Points into this object, so it must not outlive the ExtractionTarget.
    return &*m_held;
}

int create_output_file(const std::string& name, const ExtractionTarget& destination, const platform::HeldDirectory& target)
{
    const std::string path = destination.directory() + name;
    auto existing = target.attributes_of(name);
    // Both identity checks come before the question, so the user is not asked about a file that is
    // refused anyway.
    if (names_same_file(path, name, target, existing.ok(), destination.program_path())) {
        state::show_notice(state::message::program_onto_itself);
        return -1;
    }
    if (names_same_file(path, name, target, existing.ok(), operation_context().current_archive_path)) {
        state::show_notice(state::message::input_onto_itself);
        return -1;
    }

    // Found, or found missing in its directory, the name's directories stood a moment ago; after a
    // question they are made again if they have gone meanwhile.
    bool directories_stand = existing || existing.error() == platform::DosError::FileNotFound;
    if (existing && state::operation_state().ask_overwrite) {
        int answer = ask_before_overwriting(name);
        if (answer != 1)
            return answer;
        directories_stand = false;
    }
    if (!directories_stand && target.make_directories_for(name) != platform::DosError::None)
        return 0;
    // Tested even after a Yes: consent to overwrite does not lift the read-only attribute.
    if (existing && (*existing & (platform::attribute::read_only | platform::attribute::directory)))
        return 0;
    return existing ? 2 : 1;
}

int install_output_file(platform::File& temp, const std::string& name, const platform::HeldDirectory& target)
{
    platform::DosError placed = target.place_file(temp, name, cancel_between_blocks, platform::PlacingFlush::WhenReplacing);
    // Kept apart from the other errors because extract_member aborts the whole operation on
    // write_failed, but only shows create_failed.
    if (placed == platform::DosError::WriteFault)
        return state::message::write_failed;
    return placed == platform::DosError::None ? 0 : state::message::create_failed;
}

}
