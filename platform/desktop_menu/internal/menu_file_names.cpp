/*
 * Derives file names from group names and item titles. group_key and item_key join a readable
 * ASCII part with a hash; the remaining functions put the common prefix and an ending around
 * finished keys and do not check or convert what they are given.
 */
#include "platform/desktop_menu/internal/menu_file_names.h"

#include "platform/text_and_time/charset.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace platform::desktop_menu {

namespace {

constexpr std::size_t readable_limit = 40;

// The letters of code page 1252 from 0xC0 on in ASCII; an empty text stands for a separator.
constexpr const char* latin_letters[64] = {
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "",  "o", "u", "u", "u", "ue", "y", "th", "ss",
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "",  "o", "u", "u", "u", "ue", "y", "th", "y",
};

// The spelling of one character of code page 1252 in lower-case ASCII, as a view into static
// storage. An empty view means that the character only separates.
std::string_view ascii_spelling(unsigned char c)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    if (c >= 'a' && c <= 'z')
        return {&letters[c - 'a'], 1};
    if (c >= 'A' && c <= 'Z')
        return {&letters[c - 'A'], 1};
    if (c >= '0' && c <= '9')
        return {&letters[26 + c - '0'], 1};
    // The table starts at 0xC0, so 0xFC is index 60 and gives "ue".
    if (c >= 0xC0)
        return latin_letters[c - 0xC0];
    switch (c) {
    case 0x8A: case 0x9A: return "s";
    case 0x8C: case 0x9C: return "oe";
    case 0x8E: case 0x9E: return "z";
    case 0x9F: return "y";
    default: return {};
    }
}

std::string readable_part(std::string_view title)
{
    std::string result;
    bool separator_due = false;
    for (char c : title) {
        std::string_view spelling = ascii_spelling(static_cast<unsigned char>(c));
        if (spelling.empty()) {
            // A separator is only noted here and written when a letter or digit follows. Leading
            // ones vanish and a run becomes one "-": " A & B" gives "a-b", so "--" cannot arise.
            separator_due = !result.empty();
            continue;
        }
        if (separator_due)
            result += '-';
        separator_due = false;
        result += spelling;
        if (result.size() >= readable_limit)
            break;
    }
    // One step can add up to three characters: at 39, "-" and "ae" make 42, and the cut to 40
    // leaves a "-" at the end, which the loop below removes.
    result.resize(std::min(result.size(), readable_limit));
    while (!result.empty() && result.back() == '-')
        result.pop_back();
    return result;
}

// FNV-1a: the same title gives the same name in every run.
std::uint32_t title_hash(std::string_view title)
{
    std::uint32_t hash = 2166136261u;
    for (char c : title) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string key_of(std::string_view readable_source, std::string_view hashed_source)
{
    // Eight digits and the terminating zero.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(title_hash(hashed_source)));
    std::string readable = readable_part(readable_source);
    // A title with nothing readable in it has the digits alone as its key.
    return readable.empty() ? std::string(digits) : readable + '-' + digits;
}

}

std::string group_key(std::string_view group_name)
{
    // The readable part is lower case anyway; lowering the hashed name too gives "Games" and
    // "GAMES" one key.
    return key_of(group_name, ansi_lower(group_name));
}

std::string item_key(std::string_view title)
{
    // Titles that differ only in case share the readable part, so the hash of the title as written
    // has to tell them apart.
    return key_of(title, title);
}

std::string entry_file_prefix(std::string_view group_key)
{
    return std::string(menu_file_prefix) + std::string(group_key) + "--";
}

std::string entry_file_name(std::string_view group_key, std::string_view item_key)
{
    return entry_file_prefix(group_key) + std::string(item_key) + ".desktop";
}

std::string directory_file_name(std::string_view group_key)
{
    return std::string(menu_file_prefix) + std::string(group_key) + ".directory";
}

std::string menu_file_name(std::string_view group_key)
{
    return std::string(menu_file_prefix) + std::string(group_key) + ".menu";
}

std::string group_category(std::string_view group_key)
{
    // The menu specification wants "X-" before categories that it does not register itself.
    return "X-" + std::string(menu_file_prefix) + std::string(group_key);
}

}
