#include "engine/archive/name_matching.h"

namespace engine {

namespace {

// The character at `at`, or the terminating zero past the end.
char at_or_end(std::string_view text, std::size_t at)
{
    return at < text.size() ? text[at] : '\0';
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

}
