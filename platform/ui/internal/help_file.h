#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The help file: UTF-8 text, one topic per context number. A line
// "[number] title" begins a topic, "[index] title" the contents topic; lines
// beginning with "#" are remarks; the topic's text is the lines that follow.
namespace platform::ui {

struct HelpTopic {
    std::optional<unsigned> context;   // none for the contents topic
    std::string title;
    std::string text;                  // lines joined with "\n", blank lines at the ends dropped
};

struct HelpFile {
    std::vector<HelpTopic> topics;     // in file order

    const HelpTopic* find(unsigned context) const;
    // The contents topic, else the first topic.
    const HelpTopic* contents() const;
};

// nullopt when the text is not UTF-8 or holds no topic.
std::optional<HelpFile> parse_help_file(std::string_view text);
// nullopt when the file cannot be read or is no help file.
std::optional<HelpFile> read_help_file(const std::string& host_path);

}
