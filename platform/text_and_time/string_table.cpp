/*
 * Turns a text resource into a map from number to string. The parser walks the text line by line,
 * passes over lines it cannot read, undoes the escapes and converts the character set once, so
 * that a lookup only copies a finished string.
 */
#include "platform/text_and_time/string_table.h"

#include "platform/text_and_time/charset.h"

#include <charconv>

namespace platform {

namespace {

// Unknown escapes and a lone backslash at the end stay as written: "\q" remains two characters.
std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}

StringTable StringTable::parse(std::string_view utf8_text)
{
    StringTable table;
    while (!utf8_text.empty()) {
        auto end = utf8_text.find('\n');
        std::string_view line = utf8_text.substr(0, end);
        utf8_text = end == std::string_view::npos ? std::string_view {} : utf8_text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        int id = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill everything before the first tab, so "12x" is skipped rather than
        // read as 12.
        if (error != std::errc {} || rest != line.data() + tab)
            continue;
        // A later line with the same number replaces the earlier text.
        table.m_strings[id] = utf8_to_ansi_lossy(unescape(line.substr(tab + 1)));
    }
    return table;
}

std::optional<std::string> StringTable::load(int id) const
{
    auto it = m_strings.find(id);
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

}
