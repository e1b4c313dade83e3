#pragma once

// Inside platform/ui only: the base of the readers of the resource text
// forms (dialog templates, menus, accelerator tables). A text is a row of
// blocks,
//
//   <kind> <name>
//   <keyword> <words>
//   end
//
// which the base reads line by line: it splits each line into words, passes
// over blank lines and comments ("#" outside quotes), and checks the frame
// of the blocks (a block inside another, a line outside every block, a
// block without its end). Quoted words keep their blanks and know the
// escapes \t, \n, \" and \\. Errors name their line: "line N: what is
// wrong". What a block's name and lines mean is each reader's own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct TextWord {
    std::string text;
    bool quoted = false;
};

std::optional<int> whole_number(std::string_view text);
// Nothing for a quoted word.
std::optional<int> whole_number(const TextWord& word);
// The quoted word's UTF-8 text in the Windows character set; `error` set when it has no such form.
std::optional<std::string> ansi_word(const TextWord& word, std::string& error);

// Resource names (menus, accelerator tables) are looked up ignoring ASCII case.
std::string resource_name_key(std::string_view name);

class ResourceTextReader {
public:
    virtual ~ResourceTextReader() = default;

    // The errors of the text, in the order of its lines.
    std::vector<std::string> read(std::string_view utf8_text);

protected:
    // kind: the word that opens a block; outside: how errors name the place
    // outside every block ("a dialog", "accelerators").
    ResourceTextReader(std::string kind, std::string outside);

    // The line that opens a block (the kind is its first word): the name by
    // which errors call the block, or nothing after fail() for a wrong line.
    virtual std::optional<std::string> open_block(const std::vector<TextWord>& words) = 0;
    // A line of the open block other than its end; false when its keyword
    // has no place there.
    virtual bool read_line(const std::string& keyword, const std::vector<TextWord>& words) = 0;
    // The line "end": true when it ends the block, false when it ends a part
    // of it (a menu's popup).
    virtual bool read_end() = 0;

    // An error in the line being read.
    void fail(const std::string& what);

private:
    void read_line_of_text(std::string_view line);

    std::string m_kind;
    std::string m_outside;
    std::optional<std::string> m_open_block;   // its name
    std::vector<std::string> m_errors;
    int m_line = 0;
};

}
