#include "cli/password_input.h"

#include "platform/text_and_time/charset.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <optional>
#include <string.h>

namespace cli {

namespace {

constexpr std::size_t longest_password = 8;

// Holds a typed text and clears its bytes when dropped.
class TypedText {
public:
    explicit TypedText(std::optional<std::string> text) : m_text(std::move(text)) {}
    ~TypedText()
    {
        if (m_text)
            explicit_bzero(m_text->data(), m_text->size());
    }
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;
    bool present() const { return m_text.has_value(); }
    const std::string& text() const { return *m_text; }

private:
    std::optional<std::string> m_text;
};

int refuse(state::message::Number message)
{
    state::show_message(message);
    return message;
}

}

int read_session_password(Terminal& terminal, bool confirm)
{
    bool typed = terminal.input_is_terminal();
    TypedText password(typed ? terminal.ask_line("Passwort: ", false) : terminal.read_input_line());
    if (!password.present())
        return typed ? -1 : refuse(state::message::password_missing);
    if (password.text().empty())
        return refuse(state::message::password_missing);
    if (typed && confirm) {
        TypedText confirmation(terminal.ask_line("Bestätigung: ", false));
        if (!confirmation.present())
            return -1;
        if (confirmation.text() != password.text())
            return refuse(state::message::passwords_differ);
    }
    TypedText ansi(platform::utf8_to_ansi_lossy(password.text()));
    if (ansi.text().size() > longest_password)
        return refuse(state::message::passwords_differ);
    state::operation_state().session_password.assign(ansi.text());
    return 0;
}

}
