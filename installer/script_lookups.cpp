/*
 * Reads sections, entries, fields and values straight out of a compiled script's text. There each
 * entry ends with a zero, a second zero in front of a header closes the section before it, and
 * 0x1A ends everything. find_section and next_entry walk these marks and hand out pointers into
 * the text, so the script must outlive its entries. The field and value functions then split one
 * entry at "," and "=" outside quotes and copy the result. script_fields_fit runs the same copying
 * over a whole script to check the lengths beforehand.
 */
#include "installer/script_lookups.h"

#include "installer/script_loading.h"

namespace installer {

namespace {

// The bit in which ASCII capitals and small letters differ: 'A' is 0x41, 'a' 0x61. Setting it on
// both sides also makes some other pairs equal, such as '[' and '{'.
constexpr char masked_bit = 0x20;

bool equal_ignoring_bit_5(char a, char b)
{
    return (a | masked_bit) == (b | masked_bit);
}

// Compared within `text` only: a name never matches past an entry's end.
bool starts_with_ignoring_bit_5(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!equal_ignoring_bit_5(text[i], prefix[i]))
            return false;
    }
    return true;
}

bool is_line_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_space_or_quote(char c)
{
    return is_line_space(c) || c == '"';
}

bool is_separator(char c)
{
    return c == ',' || c == '=';
}

// Behind the run of zero bytes that begins at `at`: the next entry, or the end mark.
const char* skip_zeros(const char* at)
{
    // Needs no length check, since ScriptCompiler::finish puts a 0x1A behind the last zeros.
    while (*at == 0)
        ++at;
    return at;
}

const char* end_of_entry(const char* start)
{
    // A 0x1A inside the file is copied by the compiler too, so the script ends there for every
    // lookup.
    while (*start != 0 && *start != end_of_text)
        ++start;
    return start;
}

bool header_names(std::string_view header, std::string_view name)
{
    if (header.empty() || header[0] != '[')
        return false;
    header.remove_prefix(1);
    // The "]" must follow the name at once, so "Ab" does not find "[Abc]". Text behind the "]" is
    // ignored.
    return starts_with_ignoring_bit_5(header, name) && header.size() > name.size() && header[name.size()] == ']';
}

// The end of the field that begins at `position`: the next "," or "=" outside
// quotes, or the entry's end. `in_quotes` carries the quoting across fields.
std::size_t end_of_field(std::string_view entry, std::size_t position, bool& in_quotes)
{
    for (; position < entry.size(); ++position) {
        char c = entry[position];
        if (c == '"')
            in_quotes = !in_quotes;
        else if (is_separator(c) && !in_quotes)
            break;
    }
    return position;
}

// Takes the field that begins at `position` out of the entry: leading blanks
// skipped, quotes dropped, trailing blanks removed. Returns where it ended.
std::size_t copy_field(std::string_view entry, std::size_t position, bool& in_quotes, std::string& out)
{
    out.clear();
    while (position < entry.size() && is_line_space(entry[position]))
        ++position;
    for (; position < entry.size(); ++position) {
        char c = entry[position];
        if (c == '"') {
            in_quotes = !in_quotes;
            continue;
        }
        if (is_separator(c) && !in_quotes)
            break;
        out.push_back(c);
    }
    // Blanks that stood inside closing quotes go as well, while those behind an opening quote
    // stay: the field `" a "` becomes ` a`.
    while (!out.empty() && is_space_or_quote(out.back()))
        out.pop_back();
    return position;
}

struct FirstSeparator {
    std::size_t position = 0;
    char separator = 0;    // 0 when the entry has none
    bool quoted = false;
};

// Only the first separator decides whether the entry has a key. `key=a,b` yields "=" at 3, so the
// fields begin at 4; `a,b=c` yields ",", so it has no field 0 and its fields are a, b and c.
FirstSeparator first_separator(std::string_view entry)
{
    bool in_quotes = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        char c = entry[i];
        if (c == '"')
            in_quotes = !in_quotes;
        else if (is_separator(c))
            return { i, c, in_quotes };
    }
    return { entry.size(), 0, false };
}

// Where field 1 begins: behind an "=" outside quotes, else at the entry's start.
std::size_t start_of_fields(const FirstSeparator& first)
{
    return first.separator == '=' && !first.quoted ? first.position + 1 : 0;
}

bool has_separator_outside_quotes(std::string_view text)
{
    bool in_quotes = false;
    return end_of_field(text, 0, in_quotes) < text.size();
}

void copy_value(std::string_view rest, std::string& out)
{
    // Several fields keep their quotes so that get_field can still split the copy: `"a,b",c` stays
    // as it is and its field 1 is a,b. A single `" x "` becomes x.
    if (has_separator_outside_quotes(rest)) {
        out = rest;
        return;
    }
    while (!rest.empty() && is_space_or_quote(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && is_space_or_quote(rest.back()))
        rest.remove_suffix(1);
    out = rest;
}

// The text behind "key =" when the entry is the key's entry.
std::optional<std::string_view> value_behind_key(std::string_view entry, std::string_view key)
{
    if (!starts_with_ignoring_bit_5(entry, key))
        return std::nullopt;
    std::size_t position = key.size();
    while (position < entry.size() && is_line_space(entry[position]))
        ++position;
    // Requiring "=" here keeps the key "min" from matching an entry "minimum=5".
    if (position == entry.size() || entry[position] != '=')
        return std::nullopt;
    return entry.substr(position + 1);
}

bool entry_fields_fit(std::string_view entry, std::string& field)
{
    FirstSeparator first = first_separator(entry);
    bool in_quotes = false;
    if (first.separator == '=') {
        copy_field(entry, 0, in_quotes, field);
        if (field.size() > max_field_length)
            return false;
        // The value that a lookup of that key copies.
        copy_value(entry.substr(first.position + 1), field);
        if (field.size() > max_field_length)
            return false;
        // get_field starts every lookup outside quotes, so the fields are measured from that state
        // too, whatever the key left behind.
        in_quotes = false;
    }
    // copy_field stops on a separator, which the increment steps over. A separator at the very end
    // thus leads to one more, empty field.
    for (std::size_t position = start_of_fields(first);; ++position) {
        position = copy_field(entry, position, in_quotes, field);
        if (field.size() > max_field_length)
            return false;
        if (position >= entry.size())
            return true;
    }
}

}

std::string_view ScriptEntry::text() const
{
    return { m_start, static_cast<std::size_t>(end_of_entry(m_start) - m_start) };
}

std::optional<ScriptEntry> find_section(const SetupScript* script, std::string_view name)
{
    if (!script)
        script = default_script();
    if (!script)
        return std::nullopt;
    const char* at = skip_zeros(script->start());
    while (*at != end_of_text) {
        const char* end = end_of_entry(at);
        // The first header with the name decides. If its section is empty, a later section of the
        // same name is not looked for.
        if (header_names({ at, static_cast<std::size_t>(end - at) }, name)) {
            if (*end == end_of_text)
                return std::nullopt;
            const char* first = end + 1;
            // A header directly followed by another header, or by the end, names a missing section.
            if (*first == 0 || *first == end_of_text || *first == '[')
                return std::nullopt;
            return ScriptEntry(first);
        }
        if (*end == end_of_text)
            break;
        // Reading at end + 1 stays inside the text: `end` is on a zero here, and the 0x1A comes
        // later.
        at = skip_zeros(end + 1);
    }
    return std::nullopt;
}

std::optional<ScriptEntry> next_entry(ScriptEntry entry)
{
    const char* end = end_of_entry(entry.start());
    if (*end == end_of_text)
        return std::nullopt;
    const char* next = end + 1;
    // In `a=1 0 b=2 0 0 [X]` the byte behind the first zero is "b", the next entry, while behind
    // the second it is another zero, the section's end. Blank lines cannot cause this, as the
    // compiler writes no zero for them.
    if (*next == 0 || *next == end_of_text)
        return std::nullopt;
    return ScriptEntry(next);
}

std::size_t count_entries(std::optional<ScriptEntry> first)
{
    std::size_t count = 0;
    for (auto entry = first; entry; entry = next_entry(*entry))
        ++count;
    return count;
}

bool get_field(std::string_view entry, int n, std::string& out)
{
    FirstSeparator first = first_separator(entry);
    bool in_quotes = false;
    if (n == 0) {
        if (first.separator != '=')
            return false;
        copy_field(entry, 0, in_quotes, out);
        return true;
    }
    std::size_t position = start_of_fields(first);
    // For n = 2 in `key=a,"b,c",d` the fields begin at 4, the first ends at 5, and copying from 6
    // gives b,c.
    for (int skipped = 0; skipped < n - 1; ++skipped) {
        position = end_of_field(entry, position, in_quotes);
        // No separator is left, so the entry has fewer than n fields. In `a,` field 2 does exist
        // and is empty, and the result is true.
        if (position >= entry.size()) {
            out.clear();
            return false;
        }
        ++position;
    }
    copy_field(entry, position, in_quotes, out);
    return true;
}

bool get_key_value(std::optional<ScriptEntry> first, std::string_view key, std::string& out)
{
    for (auto entry = first; entry; entry = next_entry(*entry)) {
        // With duplicate keys the first entry wins.
        if (auto rest = value_behind_key(entry->text(), key)) {
            copy_value(*rest, out);
            return true;
        }
    }
    out.clear();
    return false;
}

bool lookup_value(const SetupScript* script, std::string_view section, std::string_view key, std::string& out)
{
    auto first = find_section(script, section);
    if (!first) {
        out.clear();
        return false;
    }
    return get_key_value(first, key, out);
}

bool lookup_dotted(std::string_view text, std::string& out)
{
    std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) {
        out.clear();
        return false;
    }
    // "A.b.c" asks for key "c" in section "A.b".
    return lookup_value(nullptr, text.substr(0, dot), text.substr(dot + 1), out);
}

std::uint32_t parse_number(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // 4294967295 is the largest value kept; 4294967296 wraps to 0. A leading blank or sign
        // ends the loop at once and gives 0.
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

bool script_fields_fit(const SetupScript& script)
{
    std::string field;
    // Walks the entries as find_section does, including those in front of the first header.
    const char* at = skip_zeros(script.start());
    while (*at != end_of_text) {
        std::string_view entry = ScriptEntry(at).text();
        // Headers are only compared, never taken out.
        if (!entry.starts_with('[') && !entry_fields_fit(entry, field))
            return false;
        // Moves to the byte that ended the entry, either a zero or the 0x1A.
        at += entry.size();
        if (*at == end_of_text)
            break;
        at = skip_zeros(at + 1);
    }
    return true;
}

}
