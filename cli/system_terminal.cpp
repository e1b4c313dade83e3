#include "cli/terminal.h"

#include "cli/cancel_request.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

// No error when every byte was written.
[[nodiscard]] std::error_code write_all(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A descriptor left non-blocking by whoever shares it: wait until it takes more.
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready { descriptor, POLLOUT, 0 };
            ::poll(&ready, 1, -1);
            continue;
        }
        if (written < 0)
            return { errno, std::generic_category() };
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// One line, byte by byte so that nothing behind it is consumed; nullopt at
// the end of the input before any byte, or when a cancel interrupted it.
std::optional<std::string> read_line(int descriptor)
{
    std::string line;
    line.reserve(256);   // passwords come this way: no reallocation leaves copies behind
    for (;;) {
        char byte = 0;
        ssize_t count = ::read(descriptor, &byte, 1);
        if (count < 0 && errno == EINTR && !cancel_requested())
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0) {
            if (line.empty())
                return std::nullopt;
            break;
        }
        if (byte == '\n')
            break;
        line += byte;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}

SystemTerminal::SystemTerminal()
{
    m_question_terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    m_error_is_terminal = ::isatty(STDERR_FILENO) == 1;
}

SystemTerminal::~SystemTerminal()
{
    clear_progress();
    if (m_question_terminal >= 0)
        ::close(m_question_terminal);
}

bool SystemTerminal::input_is_terminal() const
{
    return ::isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> SystemTerminal::read_input_line()
{
    return read_line(STDIN_FILENO);
}

bool SystemTerminal::can_ask() const
{
    return m_question_terminal >= 0;
}

std::optional<std::string> SystemTerminal::ask_line(std::string_view prompt, bool echo)
{
    if (m_question_terminal < 0)
        return std::nullopt;
    clear_progress();
    static_cast<void>(write_all(m_question_terminal, prompt));   // the answer read back shows whether it was seen

    termios saved {};
    bool hidden = false;
    if (!echo && ::tcgetattr(m_question_terminal, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        hidden = ::tcsetattr(m_question_terminal, TCSAFLUSH, &quiet) == 0;
    }
    std::optional<std::string> line = read_line(m_question_terminal);
    if (hidden) {
        ::tcsetattr(m_question_terminal, TCSAFLUSH, &saved);
        static_cast<void>(write_all(m_question_terminal, "\n"));   // only moves the cursor on
    }
    return line;
}

std::error_code SystemTerminal::write_output(std::string_view text)
{
    return write_all(STDOUT_FILENO, text);
}

void SystemTerminal::write_error(std::string_view text)
{
    clear_progress();
    static_cast<void>(write_all(STDERR_FILENO, text));   // the error stream has nowhere to report to
}

bool SystemTerminal::shows_progress() const { return m_error_is_terminal; }

void SystemTerminal::write_progress(std::string_view text)
{
    if (text.empty()) {
        clear_progress();
        return;
    }
    std::string line = "\r";
    line += text;
    line += "\x1b[K";
    static_cast<void>(write_all(STDERR_FILENO, line));   // as in write_error
    m_progress_shown = true;
}

void SystemTerminal::clear_progress()
{
    if (!m_progress_shown)
        return;
    static_cast<void>(write_all(STDERR_FILENO, "\r\x1b[K"));   // as in write_error
    m_progress_shown = false;
}

}
