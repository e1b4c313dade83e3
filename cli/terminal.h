#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// What the console program reads and writes: standard input and output, the
// error stream, and the terminal on which questions and passwords are asked.
// Texts are UTF-8.
namespace cli {

class Terminal {
public:
    virtual ~Terminal() = default;

    // Standard input is a terminal (passwords are then typed, not read).
    virtual bool input_is_terminal() const = 0;
    // One line of standard input without its line end; nullopt at its end.
    virtual std::optional<std::string> read_input_line() = 0;

    // A terminal to ask on; without one, questions take their safe answer.
    virtual bool can_ask() const = 0;
    // Shows the prompt on the terminal and reads one line, echoing the
    // typed characters or not; nullopt when nothing could be read or the
    // reading was interrupted.
    virtual std::optional<std::string> ask_line(std::string_view prompt, bool echo) = 0;

    // Standard output; no error when every byte was written.
    [[nodiscard]] virtual std::error_code write_output(std::string_view text) = 0;
    // A failure here has nowhere left to be told.
    virtual void write_error(std::string_view text) = 0;

    // The error stream is a terminal: the progress line is shown there.
    virtual bool shows_progress() const = 0;
    // Replaces the progress line (no line end); an empty text clears it.
    virtual void write_progress(std::string_view text) = 0;
};

// Standard input, output and error of the process; questions on /dev/tty.
class SystemTerminal : public Terminal {
public:
    SystemTerminal();
    ~SystemTerminal() override;
    SystemTerminal(const SystemTerminal&) = delete;
    SystemTerminal& operator=(const SystemTerminal&) = delete;

    bool input_is_terminal() const override;
    std::optional<std::string> read_input_line() override;
    bool can_ask() const override;
    std::optional<std::string> ask_line(std::string_view prompt, bool echo) override;
    [[nodiscard]] std::error_code write_output(std::string_view text) override;
    void write_error(std::string_view text) override;
    bool shows_progress() const override;
    void write_progress(std::string_view text) override;

private:
    void clear_progress();

    int m_question_terminal = -1;
    // Whether standard error is a terminal does not change while the program runs; asked once.
    bool m_error_is_terminal = false;
    bool m_progress_shown = false;
};

}
