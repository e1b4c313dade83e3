/*
 * Stands in for a user interface when none is installed: output is dropped and questions are
 * declined, so an engine can run through without waiting for anyone.
 */
#include "engine/context/silent_engine_ui.h"

namespace engine {

void SilentEngineUi::show_information(const std::string&) { }

bool SilentEngineUi::ask_warning(const std::string&)
{
    return false;
}

state::QuestionAnswer SilentEngineUi::ask_question(const std::string&)
{
    return state::QuestionAnswer::No;
}

void SilentEngineUi::show_current_file(const std::string&) { }
void SilentEngineUi::show_remaining_files(std::uint64_t) { }
void SilentEngineUi::show_phase(Phase) { }
void SilentEngineUi::show_cipher(Cipher) { }
void SilentEngineUi::show_progress(const ProgressReport&) { }
void SilentEngineUi::set_question_open(bool) { }
void SilentEngineUi::show_wait_cursor() { }
void SilentEngineUi::restore_cursor() { }
// Nothing is dispatched, so the abort flag is never set from in here.
void SilentEngineUi::pump_messages() { }

}
