#include "engine/archive/name_matching.h"

namespace engine {

namespace {

// The character at `at`, or the terminating zero past the end.
char at_or_end(std::string_view text, std::size_t at)
{
    return at < text.size() ? text[at] : '\0';
}

// Without wildcards a pattern matches the names that agree with it once both
// are padded with zeros: zero bytes at the end of either one do not count.
std::string_view without_trailing_zeros(std::string_view text)
{
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

}

int name_matches(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    for (;;) {
        while (at_or_end(pattern, p) == '*' || at_or_end(pattern, p) == '?') {
            if (pattern[p] == '*') {
                ++p;
                char wanted = at_or_end(pattern, p);
                while (n < name.size() && name[n] != wanted)
                    ++n;
            } else {
                if (n >= name.size())
                    return 0;
                ++p;
                ++n;
            }
        }
        char c = at_or_end(name, n);
        if (c != at_or_end(pattern, p))
            return 0;
        if (n >= name.size() && p >= pattern.size())
            return 1;
        ++n;
        ++p;
    }
}

NameSelection::NameSelection(const std::vector<std::string>& names)
{
    m_plain.reserve(names.size());
    for (const std::string& name : names) {
        if (name.find_first_of("*?") == std::string::npos)
            m_plain.insert(without_trailing_zeros(name));
        else
            m_wildcards.push_back(name);
    }
}

bool NameSelection::selects(std::string_view member_name) const
{
    if (m_plain.contains(without_trailing_zeros(member_name)))
        return true;
    for (std::string_view pattern : m_wildcards) {
        if (name_matches(member_name, pattern) == 1)
            return true;
    }
    return false;
}

}
