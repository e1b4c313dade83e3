/*
 * Matches a DOS wildcard pattern against one name. The special cases about dots and the entries
 * "." and ".." are decided first; what is left goes to a recursive matcher that consumes pattern
 * and name from the front.
 */
#include "platform/files/file_find.h"

#include "platform/files/name_lookup.h"
#include "platform/text_and_time/charset.h"

namespace platform {

namespace {

bool same_letter(char a, char b)
{
    return a == b || (current_name_lookup() == NameLookup::IgnoringCase && oem_upper_char(a) == oem_upper_char(b));
}

// "*" matches any run; "?" one character, or none at the end of the name or
// before its dot, as DOS lets "FILE????.TXT" match "FILE1.TXT".
bool glob_matches(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    char head = pattern.front();
    auto rest = pattern.substr(1);
    if (head == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (glob_matches(rest, name.substr(skip)))
                return true;
        }
        return false;
    }
    if (head == '?') {
        if (name.empty() || name.front() == '.') {
            if (glob_matches(rest, name))
                return true;
        }
        return !name.empty() && glob_matches(rest, name.substr(1));
    }
    return !name.empty() && same_letter(head, name.front()) && glob_matches(rest, name.substr(1));
}

bool is_all_wildcards(std::string_view pattern)
{
    return pattern.find('*') != std::string_view::npos && pattern.find_first_not_of("*?.") == std::string_view::npos;
}

}

bool dos_pattern_matches(std::string_view pattern, std::string_view name)
{
    if (name == "." || name == "..")
        return pattern == name || is_all_wildcards(pattern);
    // "*.*" must also find names without a dot, which the matcher alone would refuse.
    if (pattern == "*.*" || pattern == "*")
        return true;
    const bool has_dot = name.find('.') != std::string_view::npos;
    // "NAME.*" also finds "NAME" without an extension, and "NAME." finds only names without one.
    if (pattern.size() > 2 && pattern.ends_with(".*") && !has_dot && glob_matches(pattern.substr(0, pattern.size() - 2), name))
        return true;
    // A pattern of dots alone is not treated as "no extension" and goes to the plain matcher.
    if (pattern.size() > 1 && pattern.back() == '.' && pattern.find_first_not_of('.') != std::string_view::npos)
        return !has_dot && glob_matches(pattern.substr(0, pattern.size() - 1), name);
    return glob_matches(pattern, name);
}

}
