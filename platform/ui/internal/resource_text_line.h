#pragma once

// Inside platform/ui only: one line of the resource text forms (dialog
// templates, menus, accelerator tables)
// split into words. Quoted words keep their blanks and know the escapes
// \t, \n, \" and \\; "#" outside quotes starts a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextWord {
    std::string text;
    bool quoted = false;
};

// Empty optional (and `error` set) for a quote that is never closed.
std::optional<std::vector<TextWord>> split_text_line(std::string_view line, std::string& error);
std::optional<int> whole_number(const TextWord& word);
// The quoted word's UTF-8 text in the Windows character set; `error` set when it has no such form.
std::optional<std::string> ansi_word(const TextWord& word, std::string& error);

// Resource names (menus, accelerator tables) are looked up ignoring ASCII case.
std::string resource_name_key(std::string_view name);

// Calls `each` with every line and its number (from 1).
template <typename EachLine>
void for_each_text_line(std::string_view text, EachLine each)
{
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        each(text.substr(start, end - start), ++number);
        start = end + 1;
    }
}

}
