/*
 * Splits the text of a profile file into raw lines, finds entries in them and changes or adds
 * single lines. No parsed form is kept: lookups call parse on the raw lines each time, so an edit
 * of m_lines leaves no index to update. A lookup goes from find_section to find_key, which
 * searches up to section_end. Text passes through to_ansi on its way out of the lines and through
 * to_file on its way in, and text() joins the lines again.
 */
#include "platform/settings_files/internal/ini_document.h"

#include "platform/text_and_time/charset.h"

namespace platform {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t";

std::string_view trim(std::string_view text, std::string_view characters = blanks)
{
    std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ansi_upper(a) == ansi_upper(b);
}

bool holds_line_break(std::string_view text)
{
    // The explicit length of 3 keeps the zero byte in the set; without it the view would end
    // before that byte.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}

IniDocument::IniDocument(std::string_view file_text)
{
    m_encoding = is_valid_utf8(file_text) ? Encoding::Utf8 : Encoding::Windows;
    std::size_t start = 0;
    // "a\nb" gives the lines "a" and "b"; "a\n" gives only "a", since start then equals the size.
    // The flag set below the loop tells "a\n" from "a", so that text() can restore either.
    while (start < file_text.size()) {
        std::size_t end = file_text.find('\n', start);
        if (end == std::string_view::npos) {
            m_lines.emplace_back(file_text.substr(start));
            break;
        }
        m_lines.emplace_back(file_text.substr(start, end - start));
        start = end + 1;
    }
    m_ends_with_line_feed = !file_text.empty() && file_text.back() == '\n';
    // The first line decides the line ending of lines added later; lines already there keep their
    // own.
    m_carriage_returns = !m_lines.empty() && !m_lines.front().empty() && m_lines.front().back() == '\r';
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    std::optional<std::size_t> header = find_section(section);
    if (!header)
        return std::nullopt;
    std::optional<std::size_t> entry = find_key(*header, key);
    if (!entry)
        return std::nullopt;
    return parse(*entry).value;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string> result;
    std::optional<std::size_t> header = find_section(section);
    if (!header)
        return result;
    std::size_t end = section_end(*header);
    for (std::size_t index = *header + 1; index < end; ++index) {
        ParsedLine line = parse(index);
        if (line.kind != Kind::Entry || line.name.empty())
            continue;
        bool seen = false;
        for (const std::string& earlier : result)
            seen = seen || same_name(earlier, line.name);
        if (!seen)
            result.push_back(std::move(line.name));
    }
    return result;
}

bool IniDocument::set_value(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    // Each refused form would read back as something else: "=" would end the key early, "]" the
    // section name, a leading ";" would make a comment and a leading "[" a section header.
    if (section.empty() || key.empty() || holds_line_break(section) || holds_line_break(key)
        || holds_line_break(value) || section.find(']') != std::string_view::npos
        || key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        return false;

    std::optional<std::size_t> header = find_section(section);
    if (!header) {
        // An empty line sets the new section off, unless the document is empty or already ends in
        // a blank line.
        if (!m_lines.empty() && parse(m_lines.size() - 1).kind != Kind::Blank)
            m_lines.push_back(new_line({}));
        std::string header_line = "[";   // appended piece by piece: GCC 12 misreports "[" + string + "]" at -O3
        header_line += to_file(section);
        header_line += ']';
        m_lines.push_back(new_line(header_line));
        m_lines.push_back(new_line(to_file(key) + "=" + to_file(value)));
        m_ends_with_line_feed = true;
        return true;
    }

    if (std::optional<std::size_t> entry = find_key(*header, key)) {
        std::string& raw = m_lines[*entry];
        bool carriage_return = !raw.empty() && raw.back() == '\r';
        // The bytes before the value stay, with the key's spelling and the blanks around "=". For
        // "Size = 10\r" and the value "20", value_offset is 7 and the line becomes "Size = 20\r".
        // Blanks behind the old value go with it.
        raw = raw.substr(0, parse(*entry).value_offset) + to_file(value) + (carriage_return ? "\r" : "");
        return true;
    }

    std::size_t end = section_end(*header);
    // Starting at the header puts the first key of an empty section right behind it. Blank lines
    // and comments do not move the place, so a new entry goes before the empty lines that part
    // this section from the next.
    std::size_t last_content = *header;
    for (std::size_t index = *header + 1; index < end; ++index) {
        Kind kind = parse(index).kind;
        if (kind == Kind::Entry || kind == Kind::Other)
            last_content = index;
    }
    // The new entry becomes the last line of the file and gets a line feed even if the old last
    // line had none.
    if (last_content + 1 == m_lines.size())
        m_ends_with_line_feed = true;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last_content + 1),
                   new_line(to_file(key) + "=" + to_file(value)));
    return true;
}

std::string IniDocument::text() const
{
    std::string result;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        result += m_lines[index];
        if (index + 1 < m_lines.size() || m_ends_with_line_feed)
            result += '\n';
    }
    return result;
}

IniDocument::ParsedLine IniDocument::parse(std::size_t index) const
{
    std::string_view raw = m_lines[index];
    std::size_t start = 0;
    // The mark is skipped only for parsing and stays in the line, so text() writes it back.
    // Without the skip, a "[" right behind it would not be seen as the start of a section header.
    if (index == 0 && m_encoding == Encoding::Utf8 && raw.starts_with(byte_order_mark))
        start = byte_order_mark.size();

    ParsedLine line;
    std::size_t first = raw.find_first_not_of(" \t\r", start);
    if (first == std::string_view::npos)
        return line;
    std::string_view content = raw.substr(first);
    if (content.front() == ';') {
        line.kind = Kind::Comment;
    } else if (content.front() == '[') {
        line.kind = Kind::Section;
        std::size_t close = content.find(']');
        // In "[Main] x" the "]" is at 5, so 4 characters from position 1 give "Main". Without a
        // "]" the whole rest of the line is the name.
        line.name = to_ansi(trim(content.substr(1, close == std::string_view::npos ? close : close - 1), " \t\r"));
    } else if (std::size_t equals = content.find('='); equals != std::string_view::npos) {
        line.kind = Kind::Entry;
        line.name = to_ansi(trim(content.substr(0, equals), " \t\r"));
        // `equals` counts from `first`, while the offset must count from the start of the raw
        // line, as set_value cuts there. With nothing but blanks behind the "=", the offset is the
        // line's end.
        std::size_t value_start = raw.find_first_not_of(blanks, first + equals + 1);
        line.value_offset = value_start == std::string_view::npos ? raw.size() : value_start;
        line.value = to_ansi(trim(raw.substr(line.value_offset), " \t\r"));
    } else {
        line.kind = Kind::Other;
    }
    return line;
}

std::optional<std::size_t> IniDocument::find_section(std::string_view section) const
{
    section = trim(section);
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        ParsedLine line = parse(index);
        if (line.kind == Kind::Section && same_name(line.name, section))
            return index;
    }
    return std::nullopt;
}

std::size_t IniDocument::section_end(std::size_t header) const
{
    // Any header ends the section, even one of the same name, so entries under a repeated header
    // are not found.
    std::size_t index = header + 1;
    while (index < m_lines.size() && parse(index).kind != Kind::Section)
        ++index;
    return index;
}

std::optional<std::size_t> IniDocument::find_key(std::size_t header, std::string_view key) const
{
    key = trim(key);
    // A line such as "=x" parses as an entry with an empty name; an empty key must not match it.
    if (key.empty())
        return std::nullopt;
    std::size_t end = section_end(header);
    for (std::size_t index = header + 1; index < end; ++index) {
        ParsedLine line = parse(index);
        if (line.kind == Kind::Entry && same_name(line.name, key))
            return index;
    }
    return std::nullopt;
}

std::string IniDocument::to_file(std::string_view ansi) const
{
    return m_encoding == Encoding::Utf8 ? ansi_to_utf8(ansi) : std::string(ansi);
}

std::string IniDocument::to_ansi(std::string_view file_text) const
{
    // The conversion can lose characters that ANSI lacks, so its result serves comparing and
    // returning and is not written back to a line.
    return m_encoding == Encoding::Utf8 ? utf8_to_ansi_lossy(file_text) : std::string(file_text);
}

std::string IniDocument::new_line(std::string content) const
{
    if (m_carriage_returns)
        content += '\r';
    return content;
}

}
