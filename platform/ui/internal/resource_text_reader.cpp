/*
 * Drives the reading of block-structured resource texts. read cuts the text into lines;
 * read_line_of_text splits each into words and uses m_open_block to decide which callback of the
 * derived reader gets it. Errors are collected along the way rather than ending the run, so one
 * pass can report several.
 */
#include "platform/ui/internal/resource_text_reader.h"

#include "platform/text_and_time/charset.h"

#include <cctype>
#include <charconv>

namespace platform::ui {

namespace {

// Empty optional (and `error` set) for a quote that is never closed.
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
                // The character after a backslash is consumed here, so an escaped quote does not
                // end the text. A backslash that ends the line is kept as it is and leaves the
                // text unterminated.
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

}

std::optional<int> whole_number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [rest, failure] = std::from_chars(begin, end, value);
    // rest must reach the end, so 12a is refused, and so is a value outside int. A minus sign is
    // accepted, so range checks are left to the caller.
    if (failure != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

std::optional<int> whole_number(const TextWord& word)
{
    if (word.quoted)
        return std::nullopt;
    return whole_number(word.text);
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
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

ResourceTextReader::ResourceTextReader(std::string kind, std::string outside)
    : m_kind(std::move(kind)), m_outside(std::move(outside))
{
}

std::vector<std::string> ResourceTextReader::read(std::string_view utf8_text)
{
    std::size_t start = 0;
    // With <= an empty text still counts as one line, which is then passed over as blank. For a,
    // newline, b the start goes 0, 2, 4 and the loop stops, as 4 exceeds the size 3.
    while (start <= utf8_text.size()) {
        std::size_t end = utf8_text.find('\n', start);
        if (end == std::string_view::npos)
            end = utf8_text.size();
        ++m_line;
        read_line_of_text(utf8_text.substr(start, end - start));
        start = end + 1;
    }
    // Known only after the last line, so this error comes last and names the block instead of a
    // line.
    if (m_open_block)
        m_errors.push_back(m_kind + " " + *m_open_block + " has no end");
    return std::move(m_errors);
}

void ResourceTextReader::fail(const std::string& what)
{
    m_errors.push_back("line " + std::to_string(m_line) + ": " + what);
}

void ResourceTextReader::read_line_of_text(std::string_view line)
{
    std::string error;
    auto words = split_text_line(line, error);
    if (!words)
        return fail(error);
    if (words->empty())
        return;
    const std::string& keyword = words->front().text;
    if (keyword == m_kind) {
        // A nested opening is reported, yet the new block replaces the old one, so the lines that
        // follow belong to the new block.
        if (m_open_block)
            fail(m_kind + " inside " + m_kind + " " + *m_open_block);
        // Becomes empty when the opening line is wrong; lines up to the next opening are then
        // reported as outside.
        m_open_block = open_block(*words);
        return;
    }
    if (!m_open_block)
        return fail("\"" + keyword + "\" outside " + m_outside);
    if (keyword == "end") {
        if (read_end())
            m_open_block.reset();
        return;
    }
    if (!read_line(keyword, *words))
        fail("cannot read \"" + keyword + "\" here");
}

}
