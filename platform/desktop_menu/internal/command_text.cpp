/*
 * Parses a row of bracketed commands by descent through one shared position.
 * CommandReader::commands loops over bracketed_command, which passes what stands in parentheses to
 * argument_list, and that reads each value with argument. A failure at one level is handed up at
 * once, so the caller gets either the complete row or nullopt, never the commands read before the
 * error.
 */
#include "platform/desktop_menu/internal/command_text.h"

namespace platform::desktop_menu {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads the text from left to right; every step either takes what it expects
// or reports that the text is malformed.
class CommandReader {
public:
    explicit CommandReader(std::string_view text) : m_text(text) {}

    std::optional<std::vector<Command>> commands()
    {
        std::vector<Command> result;
        skip_blanks();
        while (!at_end()) {
            std::optional<Command> command = bracketed_command();
            if (!command)
                return std::nullopt;
            result.push_back(std::move(*command));
            skip_blanks();
        }
        if (result.empty())
            return std::nullopt;
        return result;
    }

private:
    std::optional<Command> bracketed_command()
    {
        if (!take('['))
            return std::nullopt;
        skip_blanks();
        Command command;
        while (!at_end() && is_name_character(peek()))
            command.name += m_text[m_position++];
        if (command.name.empty())
            return std::nullopt;
        skip_blanks();
        // Without "(" the arguments stay empty and the "]" must follow; once "(" is taken, the
        // list has to be complete.
        if (take('(') && !argument_list(command.arguments))
            return std::nullopt;
        skip_blanks();
        if (!take(']'))
            return std::nullopt;
        return command;
    }

    // Behind the "(": the arguments up to and including the ")".
    bool argument_list(std::vector<std::string>& arguments)
    {
        // Only "()" ends here with no arguments. "(a,)" goes through the loop and gives "a" and an
        // empty text, since argument accepts nothing before the ")".
        skip_blanks();
        if (take(')'))
            return true;
        for (;;) {
            std::optional<std::string> value = argument();
            if (!value)
                return false;
            arguments.push_back(std::move(*value));
            skip_blanks();
            if (take(')'))
                return true;
            if (!take(','))
                return false;
        }
    }

    std::optional<std::string> argument()
    {
        skip_blanks();
        if (take('"')) {
            // The next quote closes the argument; there is no escape for a quote inside. What
            // follows it, blanks aside, must be "," or ")", which argument_list checks.
            std::size_t closing = m_text.find('"', m_position);
            if (closing == std::string_view::npos)
                return std::nullopt;
            std::string value(m_text.substr(m_position, closing - m_position));
            m_position = closing + 1;
            return value;
        }
        std::size_t begin = m_position;
        while (!at_end() && peek() != ',' && peek() != ')') {
            // A quote inside an unquoted argument, as in ab"c, makes the whole text malformed.
            if (peek() == '"')
                return std::nullopt;
            ++m_position;
        }
        // Blanks in front were skipped already and those behind are cut here, while inner ones
        // stay: "( a b , c)" gives "a b" and "c".
        std::size_t end = m_position;
        while (end > begin && is_blank(m_text[end - 1]))
            --end;
        return std::string(m_text.substr(begin, end - begin));
    }

    bool at_end() const { return m_position >= m_text.size(); }
    // Callers check at_end first; there is no character to read at the end.
    char peek() const { return m_text[m_position]; }

    // Moves on only when the character matches, so a caller can try one character after another at
    // the same place.
    bool take(char expected)
    {
        if (at_end() || peek() != expected)
            return false;
        ++m_position;
        return true;
    }

    void skip_blanks()
    {
        while (!at_end() && is_blank(peek()))
            ++m_position;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

}

std::optional<std::vector<Command>> parse_commands(std::string_view text)
{
    // The text of a DDE block ends at its terminator, whatever the block holds behind it.
    return CommandReader(text.substr(0, text.find('\0'))).commands();
}

}
