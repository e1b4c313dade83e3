#pragma once

#include "engine/context/engine_ui.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// An EngineUi for tests: every call is recorded in order as one line of text,
// what it reports also by kind, and the warning and question dialogs give
// scripted answers (no, when the script has run out). Installed for its lifetime.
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
    void show_current_file(const std::string& shown_name) override
    {
        record("file " + shown_name);
        current_files.push_back(shown_name);
    }
    void show_remaining_files(std::uint64_t count) override
    {
        record("remaining " + std::to_string(count));
        remaining_files.push_back(count);
    }
    void show_phase(engine::Phase phase) override
    {
        record("phase");
        phases.push_back(phase);
    }
    void show_cipher(engine::Cipher cipher) override
    {
        record(cipher == engine::Cipher::Des ? "cipher DES" : "cipher Z-Uvore");
        ciphers.push_back(cipher);
    }
    void show_progress(const engine::ProgressReport& report) override
    {
        record("progress");
        reports.push_back(report);
    }
    void set_question_open(bool open) override { record(open ? "question open" : "question answered"); }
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

    // Forgets what was recorded so far (not the scripted answers).
    void clear()
    {
        calls.clear();
        current_files.clear();
        remaining_files.clear();
        phases.clear();
        ciphers.clear();
        reports.clear();
    }
    // A member of every progress report so far, in order.
    std::vector<std::uint64_t> reported(std::uint64_t engine::ProgressReport::*member) const
    {
        std::vector<std::uint64_t> values;
        for (const auto& report : reports)
            values.push_back(report.*member);
        return values;
    }

    std::vector<std::string> calls;
    std::vector<std::string> current_files;
    std::vector<std::uint64_t> remaining_files;
    std::vector<engine::Phase> phases;
    std::vector<engine::Cipher> ciphers;
    std::vector<engine::ProgressReport> reports;
    std::deque<bool> warning_answers;
    std::deque<state::QuestionAnswer> question_answers;
    std::function<void()> on_pump;
    int pumps = 0;

private:
    void record(std::string line) { calls.push_back(std::move(line)); }
};
