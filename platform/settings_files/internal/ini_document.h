#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of a profile file, read and changed as the profile services do:
// section and key names ignore case, blanks around names and values do not
// count, the first of duplicate sections and keys wins, and every line that is
// not changed keeps its bytes. Names and values are ANSI here; the file is
// UTF-8, or code page 1252 when it is not valid UTF-8 (it then stays so).
class IniDocument {
public:
    enum class Encoding { Utf8, Windows };

    explicit IniDocument(std::string_view file_text = {});

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // First spelling of each key of the first such section, in file order.
    std::vector<std::string> keys(std::string_view section) const;
    // The first such key gets the value; a new key goes behind the last entry of
    // its section, a new section at the end. false when the names or the value
    // cannot be stored as one line (line breaks, "=" or a leading ";" or "[" in
    // the key, "]" in the section, empty names); the document is then unchanged.
    bool set_value(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;
    Encoding encoding() const { return m_encoding; }

private:
    enum class Kind { Blank, Comment, Section, Entry, Other };
    struct ParsedLine {
        Kind kind = Kind::Blank;
        std::string name;  // ANSI, trimmed: the section or key
        std::string value; // ANSI, trimmed
        std::size_t value_offset = 0; // where the value's bytes begin in the line
    };

    ParsedLine parse(std::size_t index) const;
    std::optional<std::size_t> find_section(std::string_view section) const;
    std::size_t section_end(std::size_t header) const;
    std::optional<std::size_t> find_key(std::size_t header, std::string_view key) const;
    std::string to_file(std::string_view ansi) const;
    std::string to_ansi(std::string_view file_text) const;
    std::string new_line(std::string content) const;

    std::vector<std::string> m_lines; // without the line feed; a carriage return stays
    bool m_ends_with_line_feed = false;
    bool m_carriage_returns = false;
    Encoding m_encoding = Encoding::Utf8;
};

}
