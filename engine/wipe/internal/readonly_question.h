#pragma once

#include "state/messages.h"

#include <optional>
#include <string>

namespace engine {

// Asks whether a read-only file may be deleted anyway (the path in the
// Windows character set followed by read_only_delete_anyway), with the
// progress dialog disabled meanwhile. "&alle" also sets readonly_answer_all.
// nullopt when that string cannot be loaded (string_not_loaded has been shown).
std::optional<state::QuestionAnswer> ask_readonly_question(const std::string& ansi_path);

}
