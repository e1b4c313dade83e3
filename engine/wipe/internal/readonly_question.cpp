/*
 * Joins path and loaded text into one message and asks it while the UI is marked as having a
 * question open.
 */
#include "engine/wipe/internal/readonly_question.h"

#include "engine/context/engine_ui.h"
#include "engine/wipe/wipe.h"

namespace engine {

std::optional<state::QuestionAnswer> ask_readonly_question(const std::string& ansi_path)
{
    auto question = state::load_string(state::message::read_only_delete_anyway);
    if (!question) {
        state::show_message(state::message::string_not_loaded);
        return std::nullopt;
    }
    state::set_message_text(ansi_path + *question);
    engine_ui().set_question_open(true);
    state::QuestionAnswer answer = state::ask_question();
    engine_ui().set_question_open(false);
    // The caller handles the current file by the returned answer; the flag only serves later ones.
    if (answer == state::QuestionAnswer::All)
        readonly_answer_all() = true;
    return answer;
}

}
