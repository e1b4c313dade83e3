#pragma once

#include "cli/terminal.h"

#include "engine/context/engine_ui.h"

#include <functional>
#include <set>
#include <string>

namespace cli {

// How the engines' yes/all/no questions are answered.
enum class QuestionPolicy { Ask, All, Never };

// The engines' user interface on a terminal: messages on the error stream,
// questions on the terminal (no terminal: the safe answer, no), one updating
// progress line (the current file and its percentage) when the error stream
// is a terminal, and the cancel request of a signal turned into the abort
// flag by the message pump.
class ConsoleUi : public engine::EngineUi {
public:
    explicit ConsoleUi(Terminal& terminal);

    void set_question_policy(QuestionPolicy policy) { m_policy = policy; }
    // Told of each question answered "no" without asking: `chosen` when the
    // policy Never said so, not when there was no terminal to ask on.
    using DeclinedQuestion = std::function<void(const std::string& text, bool chosen)>;
    void on_declined_question(DeclinedQuestion handler) { m_declined = std::move(handler); }
    // What the engines' messages are about, put before their texts ("brief.txt:
    // Fehler beim Öffnen der Eingabe Datei !"): `archive` (UTF-8) until the
    // first file of the operation starts, during the end phase of an add and
    // for the `archive_messages`; the other messages concern the file that
    // `current_file` names (UTF-8) from the file's place in the operation (0 for its first file).
    // `known_reason` gives a reason for a message of that number about the
    // current file when the system gave none (the engine refused by itself).
    void set_subjects(std::string archive, std::function<std::string(std::size_t)> current_file,
                      std::set<int> archive_messages, std::function<std::string(int)> known_reason = {});
    // Numbered messages and notices shown so far: failures the user was told of.
    int messages_shown() const { return m_messages_shown; }
    void end_progress();

    void show_information(const std::string& text) override;
    bool ask_warning(const std::string& text) override;
    state::QuestionAnswer ask_question(const std::string& text) override;

    void show_current_file(const std::string& shown_name) override;
    void show_remaining_files(std::uint64_t count) override;
    void show_phase(engine::Phase phase) override;
    void show_cipher(engine::Cipher cipher) override;
    void show_progress(const engine::ProgressReport& report) override;
    void set_question_open(bool open) override;
    void show_wait_cursor() override;
    void restore_cursor() override;
    void pump_messages() override;

private:
    void write_progress_line();
    // "NAME: " for the message last shown, or nothing when it names its file itself.
    std::string subject_of_message(int number) const;

    Terminal& m_terminal;
    QuestionPolicy m_policy = QuestionPolicy::Ask;
    DeclinedQuestion m_declined;
    int m_messages_shown = 0;
    std::string m_current_file;
    std::string m_file_percent;
    std::string m_shown_progress;
    std::string m_archive;
    std::function<std::string(std::size_t)> m_current_file_name;
    std::set<int> m_archive_messages;
    std::function<std::string(int)> m_known_reason;
    std::size_t m_files_started = 0;
    bool m_file_started = false;
};

}
