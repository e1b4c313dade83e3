#include "state/mask_match.h"

#include "platform/text_and_time/charset.h"

#include <cstddef>
#include <optional>

namespace state {

namespace {

struct Matcher {
    LetterSet letters;

    char upper(char c) const
    {
        return letters == LetterSet::Windows ? platform::ansi_upper_char(c) : platform::oem_upper_char(c);
    }
    char lower(char c) const
    {
        return letters == LetterSet::Windows ? platform::ansi_lower_char(c) : platform::oem_lower_char(c);
    }

    // One character of a class at `at`: itself, "\" and up to three octal digits, or "\" and the next
    // character. nullopt at the pattern's end.
    static std::optional<char> read_escaped(std::string_view pattern, std::size_t& at)
    {
        if (at >= pattern.size())
            return std::nullopt;
        if (pattern[at] != '\\')
            return pattern[at++];
        ++at;
        if (at >= pattern.size())
            return std::nullopt;
        if (pattern[at] < '0' || pattern[at] > '7')
            return pattern[at++];
        unsigned code = 0;
        for (int digits = 0; digits < 3 && at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '7'; ++digits)
            code = code * 8 + static_cast<unsigned>(pattern[at++] - '0');
        return static_cast<char>(code);
    }

    static bool in_range(char c, char low, char high)
    {
        auto value = static_cast<signed char>(c);
        return static_cast<signed char>(low) <= value && value <= static_cast<signed char>(high);
    }

    // The class that begins after the "[" at `at`; on success `at` is past its "]".
    bool class_holds(std::string_view pattern, std::size_t& at, char c, bool& closed) const
    {
        closed = false;
        bool negated = at < pattern.size() && pattern[at] == '^';
        if (negated)
            ++at;
        bool found = false;
        while (at < pattern.size() && pattern[at] != ']') {
            auto low = read_escaped(pattern, at);
            if (!low)
                return false;
            char high = *low;
            // "-" before the "]" stands for itself.
            if (at + 1 < pattern.size() && pattern[at] == '-' && pattern[at + 1] != ']') {
                ++at;
                auto end = read_escaped(pattern, at);
                if (!end)
                    return false;
                high = *end;
            }
            // A letter is in the class when it or its other case lies in the range.
            if (in_range(c, *low, high) || in_range(upper(c), *low, high) || in_range(lower(c), *low, high))
                found = true;
        }
        if (at >= pattern.size())
            return false;
        ++at;
        closed = true;
        return found != negated;
    }

    // Whether the element of the pattern at `at` ("?", a class or one character) takes `c`; `next` is
    // where the following element begins.
    bool element_takes(std::string_view pattern, std::size_t at, char c, std::size_t& next) const
    {
        switch (pattern[at]) {
        case '?':
            next = at + 1;
            return true;
        case '[': {
            next = at + 1;
            bool closed = false;
            bool held = class_holds(pattern, next, c, closed);
            return closed && held;
        }
        default:
            next = at + 1;
            return upper(c) == upper(pattern[at]);
        }
    }

    // Every element but "*" takes exactly one character, so going back to the last star and letting it
    // take one more character tries every way the pattern can match, in time bounded by the two lengths.
    bool match(std::string_view name, std::string_view pattern) const
    {
        std::size_t p = 0;
        std::size_t n = 0;
        std::optional<std::size_t> after_star;
        std::size_t star_took_up_to = 0;
        while (n < name.size()) {
            if (p < pattern.size() && pattern[p] == '*') {
                after_star = ++p;
                star_took_up_to = n;
                continue;
            }
            std::size_t next = 0;
            if (p < pattern.size() && element_takes(pattern, p, name[n], next)) {
                p = next;
                ++n;
                continue;
            }
            if (!after_star)
                return false;
            p = *after_star;
            n = ++star_took_up_to;
        }
        while (p < pattern.size() && pattern[p] == '*')
            ++p;
        return p == pattern.size();
    }
};

}

bool mask_match(std::string_view name, std::string_view pattern, LetterSet letters)
{
    return Matcher { letters }.match(name, pattern);
}

}
