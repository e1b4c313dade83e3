#include "cli/console_ui.h"

#include "cli/cancel_request.h"
#include "cli/printable_text.h"

#include "platform/text_and_time/charset.h"
#include "state/operation_state.h"

namespace cli {

ConsoleUi::ConsoleUi(Terminal& terminal)
    : m_terminal(terminal)
{
}

void ConsoleUi::end_progress()
{
    if (!m_shown_progress.empty())
        m_terminal.write_progress("");
    m_shown_progress.clear();
}

void ConsoleUi::show_information(const std::string& text)
{
    ++m_messages_shown;
    end_progress();
    m_terminal.write_error(printable(platform::ansi_to_utf8(text)) + "\n");
}

bool ConsoleUi::ask_warning(const std::string& text)
{
    if (!m_terminal.can_ask())
        return false;
    end_progress();
    for (;;) {
        auto answer = m_terminal.ask_line(printable(platform::ansi_to_utf8(text)) + " (j = ja, n = nein) ", true);
        if (!answer || *answer == "n" || *answer == "N" || answer->empty())
            return false;
        if (*answer == "j" || *answer == "J")
            return true;
    }
}

state::QuestionAnswer ConsoleUi::ask_question(const std::string& text)
{
    if (m_policy == QuestionPolicy::All)
        return state::QuestionAnswer::All;
    if (m_policy == QuestionPolicy::Never || !m_terminal.can_ask()) {
        if (m_declined)
            m_declined(text, m_policy == QuestionPolicy::Never);
        return state::QuestionAnswer::No;
    }
    end_progress();
    for (;;) {
        auto answer = m_terminal.ask_line(printable(platform::ansi_to_utf8(text)) + " (j = ja, a = alle, n = nein) ", true);
        if (!answer || answer->empty() || *answer == "n" || *answer == "N")
            return state::QuestionAnswer::No;
        if (*answer == "j" || *answer == "J")
            return state::QuestionAnswer::Yes;
        if (*answer == "a" || *answer == "A")
            return state::QuestionAnswer::All;
    }
}

void ConsoleUi::show_current_file(const std::string& shown_name)
{
    m_current_file = printable(platform::ansi_to_utf8(shown_name));
    write_progress_line();
}

void ConsoleUi::show_progress(const engine::ProgressReport& report)
{
    m_file_percent = std::to_string(report.file_percent);
    write_progress_line();
}

void ConsoleUi::write_progress_line()
{
    if (!m_terminal.shows_progress() || m_current_file.empty())
        return;
    std::string line = m_current_file;
    if (!m_file_percent.empty())
        line += "  " + m_file_percent + " %";
    if (line == m_shown_progress)
        return;
    m_shown_progress = line;
    m_terminal.write_progress(line);
}

void ConsoleUi::show_remaining_files(std::uint64_t) {}
void ConsoleUi::show_phase(engine::Phase) {}
void ConsoleUi::show_cipher(engine::Cipher) {}
void ConsoleUi::set_question_open(bool) {}
void ConsoleUi::show_wait_cursor() {}
void ConsoleUi::restore_cursor() {}

void ConsoleUi::pump_messages()
{
    if (cancel_requested())
        state::operation_state().abort_flag = true;
}

}
