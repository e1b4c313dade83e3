/*
 * Reads help text into a list of topics and looks topics up by context number. The parser goes
 * line by line: a heading closes the topic before it and opens the next, and other lines are added
 * to the topic opened last. Reading from disk only fetches the bytes and leaves all checks to the
 * parser.
 */
#include "platform/ui/internal/help_file.h"

#include "platform/text_and_time/charset.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform::ui {

namespace {

struct TopicHeading {
    std::optional<unsigned> context;
    std::string title;
};

std::string_view trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// "[ 7 ] Start" gives context 7 and the title "Start". Brackets holding anything but "index" or a
// whole number, such as "[Note]" or "[12a]", make no heading, so the line stays part of the text.
std::optional<TopicHeading> heading(std::string_view line)
{
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view key = trimmed(line.substr(1, close - 1));
    TopicHeading result;
    result.title = std::string(trimmed(line.substr(close + 1)));
    if (key == "index")
        return result;
    unsigned context = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), context);
    // The end test refuses a number with something after it, which from_chars alone would accept.
    if (error != std::errc() || end != key.data() + key.size() || key.empty())
        return std::nullopt;
    result.context = context;
    return result;
}

void finish(HelpTopic& topic)
{
    // Looking for "\n" alone is enough, because the parser has already emptied lines of mere
    // blanks.
    while (!topic.text.empty() && (topic.text.back() == '\n'))
        topic.text.pop_back();
    size_t first = topic.text.find_first_not_of('\n');
    topic.text.erase(0, first == std::string::npos ? topic.text.size() : first);
}

}

const HelpTopic* HelpFile::find(unsigned context) const
{
    for (const HelpTopic& topic : topics)
        if (topic.context == context)
            return &topic;
    return nullptr;
}

const HelpTopic* HelpFile::contents() const
{
    for (const HelpTopic& topic : topics)
        if (!topic.context)
            return &topic;
    return topics.empty() ? nullptr : &topics.front();
}

std::optional<HelpFile> parse_help_file(std::string_view text)
{
    if (!is_valid_utf8(text))
        return std::nullopt;
    HelpFile file;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '#')
            continue;
        if (std::optional<TopicHeading> topic = heading(line)) {
            if (!file.topics.empty())
                finish(file.topics.back());
            file.topics.push_back({topic->context, topic->title, {}});
            continue;
        }
        // Text before the first heading belongs to no topic and is dropped.
        if (file.topics.empty())
            continue;
        file.topics.back().text += trimmed(line).empty() ? std::string() : line;
        file.topics.back().text += '\n';
    }
    if (file.topics.empty())
        return std::nullopt;
    // The last topic has no heading after it to close it.
    finish(file.topics.back());
    return file;
}

std::optional<HelpFile> read_help_file(const std::string& host_path)
{
    // Binary mode leaves carriage returns in place; the parser takes them off each line.
    std::ifstream stream(host_path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream content;
    content << stream.rdbuf();
    return parse_help_file(content.str());
}

}
