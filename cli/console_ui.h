#pragma once

#include "cli/terminal.h"

#include "engine/context/engine_ui.h"

#include <string>

namespace cli {

// How the engines' yes/all/no questions are answered.
enum class QuestionPolicy { Ask, All, Never };

// The engines' user interface on a terminal: messages on the error stream,
// questions on the terminal (no terminal: the safe answer, no), one updating
// progress line when the error stream is a terminal, and the cancel request
// of a signal turned into the abort flag by the message pump.
class ConsoleUi : public engine::EngineUi {
public:
    explicit ConsoleUi(Terminal& terminal);

    void set_question_policy(QuestionPolicy policy) { m_policy = policy; }
    // Numbered messages and notices shown so far: failures the user was told of.
    int messages_shown() const { return m_messages_shown; }
    void end_progress();

    void show_information(const std::string& text) override;
    bool ask_warning(const std::string& text) override;
    state::QuestionAnswer ask_question(const std::string& text) override;

    void set_field_text(int field_id, const std::string& text) override;
    void set_gauge_position(int gauge_id, int position) override;
    void send_progress_command(int command) override;
    void check_cipher_button(int button_id, bool checked) override;
    void set_progress_enabled(bool enabled) override;
    void show_wait_cursor() override;
    void restore_cursor() override;
    void pump_messages() override;

private:
    void show_progress();

    Terminal& m_terminal;
    QuestionPolicy m_policy = QuestionPolicy::Ask;
    int m_messages_shown = 0;
    std::string m_current_file;
    std::string m_file_percent;
    std::string m_shown_progress;
};

}
