#pragma once

#include "installer/setup_script.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lookups through which the installer reads its setup script: sections,
// their entries, the fields of an entry, keys, dotted names ("Platz.min"),
// numbers. A missing section, key or field is no error: the lookup yields
// false and an empty text.
namespace installer {

// One entry of a compiled script; it points into the script's text.
class ScriptEntry {
public:
    explicit ScriptEntry(const char* start) : m_start(start) {}
    // The entry up to its terminating zero, or up to a 0x1A, which ends the script.
    std::string_view text() const;
    const char* start() const { return m_start; }

private:
    const char* m_start;
};

// The section's first entry; none when it is missing or empty. Names are
// compared with bit 5 of every byte ignored; no script means `default_script`.
std::optional<ScriptEntry> find_section(const SetupScript* script, std::string_view name);
// The next entry of the same section, or none at the section's end.
std::optional<ScriptEntry> next_entry(ScriptEntry entry);
std::size_t count_entries(std::optional<ScriptEntry> first);

// Field n of an entry (0 = the key in front of "="). False when there is no
// such field: for n of 1 or more the output is then empty, for n = 0 it is
// left as it was. Quotes are dropped from the field.
bool get_field(std::string_view entry, int n, std::string& out);
// The value of the section's entry "key=...": copied verbatim, quotes
// included, when it holds several fields, else without its quotes and
// surrounding blanks. False and empty output when no entry has the key.
bool get_key_value(std::optional<ScriptEntry> first, std::string_view key, std::string& out);
bool lookup_value(const SetupScript* script, std::string_view section, std::string_view key, std::string& out);
// "Platz.min": key "min" of section "Platz" in `default_script`, split at the last ".".
bool lookup_dotted(std::string_view text, std::string& out);
// The leading decimal digits as an unsigned 32-bit value (wrapping), 0 when there are none.
std::uint32_t parse_number(std::string_view text);

// Does every field and every value that a lookup can take out of the script
// fit into max_field_length characters?
bool script_fields_fit(const SetupScript& script);

}
