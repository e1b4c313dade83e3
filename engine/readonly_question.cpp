/*
 * Builds the read-only question from the path and a loaded string, asks it with progress disabled,
 * and keeps an All answer in the flag that delete_without_wiping reads before its first try.
 */
#include "readonly_question.h"

#include "engine_ui.h"
#include "wipe.h"

namespace engine {

namespace {
constexpr int string_read_only_question = 123;
constexpr int message_string_not_loaded = 203;
}

std::optional<shell::QuestionAnswer> ask_readonly_question(const std::string& ansi_path)
{
    auto question = shell::load_string(string_read_only_question);
    if (!question) {
        shell::show_message(message_string_not_loaded);
        // Nothing was asked; delete_without_wiping then leaves the file, as after No.
        return std::nullopt;
    }
    shell::set_message_text(ansi_path + *question);
    engine_ui().set_progress_enabled(false);
    shell::QuestionAnswer answer = shell::ask_question();
    engine_ui().set_progress_enabled(true);
    if (answer == shell::QuestionAnswer::All)
        readonly_answer_all() = true;
    return answer;
}

}
