#include "engine/archive/internal/output_file.h"

#include "engine/context/engine_context.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_operations.h"
#include "platform/files/system_info.h"
#include "platform/files/temp_file.h"
#include "state/messages.h"
#include "state/operation_state.h"

namespace engine {

namespace {

bool names_same_file(const std::string& a, const std::string& b)
{
    return !b.empty() && (a == b || platform::is_same_file(a, b));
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
        state::operation_state().ask_overwrite = false;
        return 1;
    case state::QuestionAnswer::Yes:
        return 1;
    }
    return -1;
}

// Makes the missing directories of the path's directory part, from the left.
// Something in the way that is not a real directory (a file, a symbolic link) fails.
bool make_directories_of(const std::string& path, std::size_t first_own_separator)
{
    for (std::size_t at = path.find('\\', first_own_separator); at != std::string::npos;
         at = path.find('\\', at + 1)) {
        std::string directory = path.substr(0, at);
        auto attributes = platform::get_file_attributes(directory);
        if (!attributes) {
            if (platform::make_directory(directory) != platform::DosError::None)
                return false;
            continue;
        }
        if (!(*attributes & platform::attribute::directory) || platform::is_symbolic_link(directory))
            return false;
    }
    return true;
}

}

int create_output_file(const std::string& name, const std::string& directory)
{
    const std::string path = directory + name;
    if (names_same_file(path, platform::module_path())) {
        state::show_notice(state::message::program_onto_itself);
        return -1;
    }
    if (names_same_file(path, operation_context().current_archive_path)) {
        state::show_notice(state::message::input_onto_itself);
        return -1;
    }

    auto existing = platform::get_file_attributes(path);
    if (existing && state::operation_state().ask_overwrite) {
        int answer = ask_before_overwriting(name);
        if (answer != 1)
            return answer;
    }
    if (!make_directories_of(path, directory.size()))
        return 0;
    if (existing && (*existing & (platform::attribute::read_only | platform::attribute::directory)))
        return 0;
    return 1;
}

int install_output_file(platform::File& temp, const std::string& output_path, platform::DosDateTime date_time)
{
    platform::DosError placed = platform::put_temp_file_in_place(temp, output_path, cancel_between_blocks);
    if (placed == platform::DosError::WriteFault)
        return state::message::write_failed;
    if (placed != platform::DosError::None)
        return state::message::create_failed;
    auto output = platform::File::open(output_path, platform::OpenMode::Write);
    if (!output)
        return state::message::set_attributes_failed;
    bool dated = output->set_date_time(date_time) == platform::DosError::None;
    bool closed = output->close();
    return dated && closed ? 0 : state::message::set_attributes_failed;
}

}
