#pragma once

#include "cli/console_ui.h"
#include "cli/terminal.h"

#include "platform/files/name_lookup.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cli {

// What every command stands on: the drive table, the settings file, the
// host working directory as the DOS current drive and directory, exact
// names, and the console as the engines' user interface (installed for the
// session's life).
class ConsoleSession {
public:
    explicit ConsoleSession(Terminal& terminal);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    // False (reported) when the working directory cannot be found. One
    // without a DOS form is no failure here: see require_working_directory.
    bool begin();

    Terminal& terminal() { return m_terminal; }
    ConsoleUi& ui() { return m_ui; }
    const std::filesystem::path& working_directory() const { return m_working_directory; }
    // Empty when the working directory has no DOS form.
    const std::string& working_directory_dos() const { return m_working_directory_dos; }
    // True when the working directory has a DOS form; otherwise reports why
    // not, followed by `consequence` (what the command cannot do without it).
    bool require_working_directory(std::string_view consequence);

    // A complaint of the console itself (UTF-8), shown as one line; it counts
    // as a failure for the exit status.
    void report(std::string_view text);
    // Something the user should know that is no failure (UTF-8), shown as one line.
    void note(std::string_view text);
    // Writes to standard output. False once that has failed: the failure is
    // reported once, counts for the exit status, and nothing more is written.
    bool write_output(std::string_view text);
    // 1 when the operation ended through the abort flag or any failure was
    // reported while it ran, else 0.
    int exit_status() const;

    // Makes a DOS directory the current drive and directory again.
    bool enter(const std::string& dos_directory);

private:
    // Every path given to the console is exact, as every Linux program takes it.
    platform::ExactNames m_exact_names;
    Terminal& m_terminal;
    ConsoleUi m_ui;
    std::filesystem::path m_working_directory;
    std::string m_working_directory_dos;
    std::string m_working_directory_problem;
    int m_reports = 0;
    bool m_output_failed = false;
};

}
