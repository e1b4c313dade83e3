#include "state/list_line.h"

#include <cctype>

namespace state {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// strtol-like: leading white space, an optional sign, the digits up to the first non-digit; no digits gives 0.
std::int64_t read_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The number that ends `field` (digits with an optional sign in front).
std::int64_t number_at_end(std::string_view field)
{
    std::size_t start = field.size();
    while (start > 0 && is_digit(field[start - 1]))
        --start;
    if (start > 0 && (field[start - 1] == '-' || field[start - 1] == '+'))
        --start;
    return read_number(field.substr(start));
}

bool is_hex_digit(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F');
}

// "... <size> <CRC> <tag>   " in front of the tab: the size ends 14 characters before it.
bool is_member_head(std::string_view head)
{
    std::size_t n = head.size();
    if (n < 15 || head.substr(n - 3) != "   " || head[n - 9] != ' ' || head[n - 14] != ' ' || !is_digit(head[n - 15]))
        return false;
    for (std::size_t i = n - 13; i < n - 9; ++i) {
        if (!is_hex_digit(head[i]))
            return false;
    }
    return true;
}

// "... <size>    " in front of the tab.
bool is_file_head(std::string_view head)
{
    std::size_t n = head.size();
    return n >= 5 && head.substr(n - 4) == "    " && is_digit(head[n - 5]);
}

}

std::int64_t line_size(std::string_view line)
{
    std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
        // The display name may itself hold blanks and digits, so the size is found by the columns that follow it.
        std::string_view head = line.substr(0, tab);
        if (is_member_head(head))
            return number_at_end(head.substr(0, head.size() - 14));
        if (is_file_head(head))
            return number_at_end(head.substr(0, head.size() - 4));
    }
    std::size_t field = line.find_first_of(" \t");
    if (field == std::string_view::npos)
        return 0;
    return read_number(line.substr(field));
}

std::string line_path(std::string_view line)
{
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return {};
    return std::string(line.substr(tab + 1));
}

}
