#include "cli/password_input.h"

#include "cli/cancel_request.h"

#include "platform/memory/secret_text.h"
#include "platform/text_and_time/charset.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <optional>
#include <string>

namespace cli {

namespace {

constexpr std::size_t longest_password = 8;

// A line read as a secret; the string it came in is wiped.
std::optional<platform::SecretText> secret_line(std::optional<std::string> line)
{
    if (!line)
        return std::nullopt;
    return platform::SecretText::taken_from(std::move(*line));
}

int refuse(state::message::Number message)
{
    state::show_message(message);
    return message;
}

}

int read_session_password(Terminal& terminal, bool confirm)
{
    bool typed = terminal.input_is_terminal();
    std::optional<platform::SecretText> password =
        secret_line(typed ? terminal.ask_line("Passwort: ", false) : terminal.read_input_line());
    // A read ended by a cancel is no missing password: the cancel is told instead.
    if (!password)
        return typed || cancel_requested() ? -1 : refuse(state::message::password_missing);
    if (password->empty())
        return refuse(state::message::password_missing);
    // A character turned into "?" would make another password, one that many others also give.
    auto converted = platform::utf8_to_ansi(password->text());
    if (!converted) {
        terminal.write_error("Fehler: Das Passwort enthält Zeichen außerhalb des Windows-Zeichensatzes "
                             "(Codepage 1252). Wählen Sie ein Passwort ohne diese Zeichen !\n");
        return -1;
    }
    auto ansi = platform::SecretText::taken_from(std::move(*converted));
    // Told as what it is before a confirmation is asked for, not as two passwords that differ.
    if (ansi.size() > longest_password) {
        terminal.write_error("Fehler: Das Passwort hat höchstens 8 Zeichen !\n");
        return -1;
    }
    if (typed && confirm) {
        std::optional<platform::SecretText> confirmation = secret_line(terminal.ask_line("Bestätigung: ", false));
        if (!confirmation)
            return -1;
        if (*confirmation != *password)
            return refuse(state::message::passwords_differ);
    }
    state::operation_state().session_password = std::move(ansi);
    return 0;
}

}
