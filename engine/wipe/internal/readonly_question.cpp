#include "engine/wipe/internal/readonly_question.h"

#include "engine/context/engine_ui.h"
#include "engine/wipe/wipe.h"

namespace engine {

namespace {
constexpr int string_read_only_question = 123;
constexpr int message_string_not_loaded = 203;
}

std::optional<state::QuestionAnswer> ask_readonly_question(const std::string& ansi_path)
{
    auto question = state::load_string(string_read_only_question);
    if (!question) {
        state::show_message(message_string_not_loaded);
        return std::nullopt;
    }
    state::set_message_text(ansi_path + *question);
    engine_ui().set_question_open(true);
    state::QuestionAnswer answer = state::ask_question();
    engine_ui().set_question_open(false);
    if (answer == state::QuestionAnswer::All)
        readonly_answer_all() = true;
    return answer;
}

}
