/*
 * Splits one line of a resource text into words and converts single words to a number, to ANSI
 * text or to an upper-case lookup key. Bad input comes back as an empty optional, with a message
 * where the function has an error parameter.
 */
#include "platform/ui/internal/resource_text_line.h"

#include "platform/text_and_time/charset.h"

#include <cctype>
#include <charconv>

namespace platform::ui {

std::optional<std::vector<TextWord>> split_text_line(std::string_view line, std::string& error)
{
    std::vector<TextWord> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word could start, so a # inside a bare word stays part of it.
        if (c == '#')
            break;
        TextWord word;
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.text += line[i++];
            words.push_back(std::move(word));
            continue;
        }
        word.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size() && !closed) {
            char d = line[i++];
            if (d == '"') {
                closed = true;
            } else if (d == '\\' && i < line.size()) {
                // After a backslash, t and n become tab and newline and other characters stand for
                // themselves, so an escaped quote does not close the text.
                char e = line[i++];
                word.text += e == 't' ? '\t' : e == 'n' ? '\n' : e;
            } else {
                word.text += d;
            }
        }
        if (!closed) {
            error = "unterminated text";
            return std::nullopt;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<int> whole_number(const TextWord& word)
{
    if (word.quoted || word.text.empty())
        return std::nullopt;
    int value = 0;
    const char* begin = word.text.data();
    const char* end = begin + word.text.size();
    auto [rest, failure] = std::from_chars(begin, end, value);
    // The whole word must be used up: 12a stops at the a and is refused, as is a number too large
    // for int.
    if (failure != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

std::optional<std::string> ansi_word(const TextWord& word, std::string& error)
{
    auto text = utf8_to_ansi(word.text);
    if (!text)
        error = "text has characters outside the Windows character set";
    return text;
}

std::string resource_name_key(std::string_view name)
{
    std::string key(name);
    // toupper needs a value in the unsigned char range; passing a negative char would be undefined
    // behaviour.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}
