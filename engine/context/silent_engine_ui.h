#pragma once

#include "engine/context/engine_ui.h"

namespace engine {

// The engines' interface with nobody in front of it, as when no window is
// there: shows nothing, answers every question with no, never cancels.
class SilentEngineUi : public EngineUi {
public:
    void show_information(const std::string& text) override;
    bool ask_warning(const std::string& text) override;
    state::QuestionAnswer ask_question(const std::string& text) override;

    void show_current_file(const std::string& shown_name) override;
    void show_remaining_files(std::uint64_t count) override;
    void show_phase(Phase phase) override;
    void show_cipher(Cipher cipher) override;
    void show_progress(const ProgressReport& report) override;
    void set_question_open(bool open) override;
    void show_wait_cursor() override;
    void restore_cursor() override;
    void pump_messages() override;
};

}
