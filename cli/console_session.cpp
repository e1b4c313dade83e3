/*
 * Ties one command run to the console: the constructor installs the UI in the engine and the
 * destructor withdraws it, while begin() resets the shared operation state, loads drives and
 * settings, and makes the host's working directory the DOS current one. Failures meet in
 * exit_status(), which combines the reports counted here, the messages counted by the UI and the
 * abort flag in the shared operation state.
 */
#include "cli/console_session.h"

#include "cli/console_settings.h"
#include "cli/host_paths.h"
#include "cli/printable_text.h"

#include "engine/context/engine_ui.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"
#include "state/operation_state.h"

#include <cerrno>
#include <system_error>

namespace cli {

namespace {

// Why standard output took no more, in the user's words.
std::string output_failure_cause(std::error_code error)
{
    // The cases compare errno values of the generic category; a code of another category gets just
    // its number.
    if (error.category() == std::generic_category()) {
        switch (error.value()) {
        case ENOSPC:
            return "kein Platz auf dem Datenträger";
        case EDQUOT:
            return "Kontingent auf dem Datenträger erschöpft";
        case EFBIG:
            return "die Datei wäre zu groß";
        case EPIPE:
            return "der Empfänger liest nicht mehr";
        case EBADF:
            return "die Standardausgabe ist nicht geöffnet";
        case EIO:
            return "Ein-/Ausgabefehler";
        }
    }
    return "Fehlernummer " + std::to_string(error.value());
}

}

ConsoleSession::ConsoleSession(Terminal& terminal)
    : m_terminal(terminal)
    , m_ui(terminal)
{
    engine::set_engine_ui(&m_ui);
}

ConsoleSession::~ConsoleSession()
{
    m_ui.end_progress();
    engine::set_engine_ui(nullptr);
}

bool ConsoleSession::begin()
{
    state::reset_operation_state();
    platform::load_drive_table();
    load_console_settings();

    std::error_code error;
    m_working_directory = std::filesystem::current_path(error);
    if (error) {
        report("Das Arbeitsverzeichnis ist nicht erreichbar.");
        return false;
    }
    // Without a DOS form the drive table made its nearest parent that has one
    // current; absolute paths, and paths that lead out of it, still work.
    auto dos = dos_path_of(m_working_directory);
    // The DOS name is stored only after enter() succeeded, so a non-empty m_working_directory_dos
    // means the directory was also made current. Otherwise the problem text tells the two cases
    // apart: a name that could not be entered, or no name at all.
    if (dos && enter(*dos))
        m_working_directory_dos = *dos;
    else
        m_working_directory_problem = dos ? std::string("nicht erreichbar") : missing_dos_form_cause(m_working_directory);
    return true;
}

bool ConsoleSession::require_working_directory(std::string_view consequence)
{
    if (!m_working_directory_dos.empty())
        return true;
    report("Das Arbeitsverzeichnis " + m_working_directory.string() + " hat keinen DOS-Namen ("
           + m_working_directory_problem + "); " + std::string(consequence));
    return false;
}

bool ConsoleSession::enter(const std::string& dos_directory)
{
    if (dos_directory.size() < 2 || dos_directory[1] != ':')
        return false;
    // Drives count from zero, so "C:\X" gives 'C' - 'A' = 2. The drive is switched before the
    // directory; if the second step fails, nothing here switches the drive back.
    int drive = platform::oem_upper_char(dos_directory[0]) - 'A';
    return platform::set_current_drive(drive) == platform::DosError::None
        && platform::change_current_directory(dos_directory) == platform::DosError::None;
}

void ConsoleSession::report(std::string_view text)
{
    ++m_reports;
    // The progress line has to end first, or the message would run into it.
    m_ui.end_progress();
    m_terminal.write_error(printable(text) + "\n");
}

void ConsoleSession::note(std::string_view text)
{
    m_ui.end_progress();
    m_terminal.write_error(printable(text) + "\n");
}

bool ConsoleSession::write_output(std::string_view text)
{
    if (m_output_failed)
        return false;
    std::error_code error = m_terminal.write_output(text);
    if (!error)
        return true;
    // From here on each call returns false at the top, so a long listing yields one report instead
    // of one per line.
    m_output_failed = true;
    report("Fehler beim Schreiben der Ausgabe: " + output_failure_cause(error) + ".");
    return false;
}

int ConsoleSession::exit_status() const
{
    bool failed = state::operation_state().abort_flag || m_reports > 0 || m_ui.messages_shown() > 0;
    return failed ? 1 : 0;
}

}
