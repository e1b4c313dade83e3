#pragma once

#include "engine/context/engine_ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// An EngineUi for tests: every call is recorded in order as one line of text,
// and the warning and question dialogs give scripted answers (no, when the
// script has run out). Installed for its lifetime.
class RecordingEngineUi : public engine::EngineUi {
public:
    RecordingEngineUi() { engine::set_engine_ui(this); }
    ~RecordingEngineUi() override { engine::set_engine_ui(nullptr); }

    void show_information(const std::string& text) override { record("information: " + text); }
    bool ask_warning(const std::string& text) override
    {
        record("warning: " + text);
        if (warning_answers.empty())
            return false;
        bool answer = warning_answers.front();
        warning_answers.pop_front();
        return answer;
    }
    state::QuestionAnswer ask_question(const std::string& text) override
    {
        record("question: " + text);
        if (question_answers.empty())
            return state::QuestionAnswer::No;
        auto answer = question_answers.front();
        question_answers.pop_front();
        return answer;
    }
    void set_field_text(int field_id, const std::string& text) override
    {
        record("field " + std::to_string(field_id) + " = " + text);
    }
    void set_gauge_position(int gauge_id, int position) override
    {
        record("gauge " + std::to_string(gauge_id) + " = " + std::to_string(position));
    }
    void send_progress_command(int command) override { record("command " + std::to_string(command)); }
    void check_cipher_button(int button_id, bool checked) override
    {
        record("cipher " + std::to_string(button_id) + (checked ? " on" : " off"));
    }
    void set_progress_enabled(bool enabled) override { record(enabled ? "enabled" : "disabled"); }
    void show_wait_cursor() override { record("wait cursor"); }
    void restore_cursor() override { record("restore cursor"); }
    void pump_messages() override
    {
        record("pump");
        ++pumps;
        if (on_pump)
            on_pump();
    }

    // The recorded lines that begin with `prefix`.
    std::vector<std::string> lines_starting_with(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : calls) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        }
        return found;
    }
    // The texts of the information dialogs shown so far.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& line : lines_starting_with("information: "))
            texts.push_back(line.substr(13));
        return texts;
    }

    std::vector<std::string> calls;
    std::deque<bool> warning_answers;
    std::deque<state::QuestionAnswer> question_answers;
    std::function<void()> on_pump;
    int pumps = 0;

private:
    void record(std::string line) { calls.push_back(std::move(line)); }
};
