/*
 * Implements the engine's user interface on a terminal. The engine announces a file with
 * show_current_file() and its advance with show_progress(); both feed one progress line, which is
 * ended before a message or question is written. The count of started files and the flag for a
 * running file also decide whether a message gets the archive's or the member's name in front, so
 * set_subjects() has to come before the operation it describes.
 */
#include "cli/console_ui.h"

#include "cli/cancel_request.h"
#include "cli/printable_text.h"

#include "platform/files/dos_error.h"
#include "platform/text_and_time/charset.h"
#include "state/message_number.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <cerrno>

namespace cli {

ConsoleUi::ConsoleUi(Terminal& terminal)
    : m_terminal(terminal)
{
}

void ConsoleUi::end_progress()
{
    if (!m_shown_progress.empty())
        m_terminal.write_progress("");
    // Forgetting the text makes write_progress_line() draw the line again after a message, even if
    // it has not changed.
    m_shown_progress.clear();
}

namespace {

// Messages of a failed file access, after which the host's reason is told when it says more.
bool is_file_access_message(int number)
{
    using namespace state::message;
    return number == open_failed || number == create_failed || number == delete_failed
        || number == set_attributes_failed || number == write_failed || number == read_failed;
}

// The host's reason for a failed file access in the user's words, when the message's fixed text does not say it.
std::string host_reason(int host_errno)
{
    switch (host_errno) {
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case EISDIR:
        return "ist ein Verzeichnis";
    case ENAMETOOLONG:
        return "Name zu lang";
    case EROFS:
        return "Dateisystem nur lesbar eingehängt";
    case ENOSPC:
        return "kein Platz auf dem Datenträger";
    case EDQUOT:
        return "Kontingent auf dem Datenträger erschöpft";
    case EFBIG:
        return "die Datei wäre zu groß";
    case EIO:
        return "Ein-/Ausgabefehler";
    case ELOOP:
        return "symbolische Verknüpfung";
    }
    // An empty result covers both no error and an errno without a text here; show_information()
    // then turns to m_known_reason.
    return {};
}

}

void ConsoleUi::set_subjects(std::string archive, std::function<std::string(std::size_t)> current_file,
                             std::set<int> archive_messages, std::function<std::string(int)> known_reason)
{
    m_known_reason = std::move(known_reason);
    m_archive = std::move(archive);
    m_current_file_name = std::move(current_file);
    m_archive_messages = std::move(archive_messages);
    // Resetting both lets a new operation start with the archive as subject and count its files
    // from 0 again.
    m_file_started = false;
    m_files_started = 0;
}

std::string ConsoleUi::subject_of_message(int number) const
{
    // Message 23 names its file in its own text; passwords, room and notices concern no one file.
    using namespace state::message;
    static const std::set<int> about_a_file { open_failed, create_failed, delete_failed, date_time_query_failed,
                                              attributes_query_failed, set_attributes_failed, write_failed,
                                              invalid_header, crc_mismatch, read_failed, unknown_archive_format,
                                              file_too_large, invalid_member_name, end_marker_missing,
                                              data_after_end_marker, archive_in_use };
    if (about_a_file.count(number) == 0)
        return {};
    // Three conditions must hold before a file is named: one has started, a callback can name it,
    // and the message is not assigned to the archive. After two calls of show_current_file() the
    // counter is 2, so the callback gets place 1.
    bool about_file = m_file_started && m_current_file_name && m_archive_messages.count(number) == 0;
    std::string subject = about_file ? m_current_file_name(m_files_started - 1) : m_archive;
    return subject.empty() ? std::string() : printable(subject) + ": ";
}

void ConsoleUi::show_information(const std::string& text)
{
    // Counted even if no subject or reason is found, because exit_status() treats a shown message
    // as a failure.
    ++m_messages_shown;
    end_progress();
    int number = state::last_message_number();
    std::string subject = subject_of_message(number);
    std::string line = subject + printable(platform::ansi_to_utf8(text));
    if (is_file_access_message(number)) {
        // The host error has to be read before it is cleared below. The system's reason wins over
        // m_known_reason, which is asked only when a file has started and the message has a
        // subject.
        std::string reason = host_reason(platform::last_host_error());
        if (reason.empty() && m_known_reason && m_file_started && !subject.empty())
            reason = m_known_reason(number);
        if (!reason.empty())
            line += " (" + printable(reason) + ")";
    }
    // Cleared after each message, so that a later one cannot show the reason of an earlier
    // failure.
    platform::clear_last_host_error();
    m_terminal.write_error(line + "\n");
}

bool ConsoleUi::ask_warning(const std::string& text)
{
    if (!m_terminal.can_ask())
        return false;
    end_progress();
    for (;;) {
        auto answer = m_terminal.ask_line(printable(platform::ansi_to_utf8(text)) + " (j = ja, n = nein) ", true);
        // No answer and an empty line both count as no; other input than j or n repeats the
        // question.
        if (!answer || *answer == "n" || *answer == "N" || answer->empty())
            return false;
        if (*answer == "j" || *answer == "J")
            return true;
    }
}

state::QuestionAnswer ConsoleUi::ask_question(const std::string& text)
{
    // This comes before the terminal check, so the policy All also works where nobody can be
    // asked.
    if (m_policy == QuestionPolicy::All)
        return state::QuestionAnswer::All;
    if (m_policy == QuestionPolicy::Never || !m_terminal.can_ask()) {
        // The handler learns of the refusal because the user never sees this question; its flag is
        // true for the policy Never and false for a missing terminal.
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
    m_file_started = true;
    ++m_files_started;
    // An error left by the previous file must not explain a failure of this one.
    platform::clear_last_host_error();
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
    // Before the first file is announced there is no name to show, so a percentage that arrives
    // early is only stored.
    if (!m_terminal.shows_progress() || m_current_file.empty())
        return;
    std::string line = m_current_file;
    if (!m_file_percent.empty())
        line += "  " + m_file_percent + " %";
    // Reports that leave the rounded line unchanged, such as two in a row with 41 percent, cause
    // no output.
    if (line == m_shown_progress)
        return;
    m_shown_progress = line;
    m_terminal.write_progress(line);
}

void ConsoleUi::show_remaining_files(std::uint64_t) {}
void ConsoleUi::show_phase(engine::Phase) {}
void ConsoleUi::show_cipher(engine::Cipher) {}
void ConsoleUi::set_question_open(bool) {}
// The end phase of an add: what fails now concerns the archive.
void ConsoleUi::show_wait_cursor()
{
    // The counter keeps its value, so a file announced later still gets the next place in the
    // operation.
    m_file_started = false;
}
void ConsoleUi::restore_cursor() {}

void ConsoleUi::pump_messages()
{
    // The flag is only set here, never cleared; the code that starts an operation has to reset it.
    if (cancel_requested())
        state::operation_state().abort_flag = true;
}

}
