#pragma once

#include "engine/context/engine_ui.h"

// The engines' user interface with nobody in front of it: shows nothing,
// answers every question with no, never cancels.
class SilentUi : public engine::EngineUi {
public:
    void show_information(const std::string&) override {}
    bool ask_warning(const std::string&) override { return false; }
    state::QuestionAnswer ask_question(const std::string&) override { return state::QuestionAnswer::No; }
    void set_field_text(int, const std::string&) override {}
    void set_gauge_position(int, int) override {}
    void send_progress_command(int) override {}
    void check_cipher_button(int, bool) override {}
    void set_progress_enabled(bool) override {}
    void show_wait_cursor() override {}
    void restore_cursor() override {}
    void pump_messages() override {}
};
