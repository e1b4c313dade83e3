/*
 * Splits a command line into flags, option values and operands according to a command's option
 * table, and words the choices for help and error texts. Parsing goes left to right and stops at
 * the first error, so the other fields are then only partly filled and `error` must be looked at
 * first.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace cli {

std::optional<std::string> ParsedArguments::value(std::string_view option) const
{
    auto found = values.find(std::string(option));
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

std::string choices_in_words(std::string_view choices)
{
    std::vector<std::string_view> words;
    // The bar is clamped to the size, so the last word ends the loop: in "ask|all" the bars are 3
    // and 7, and start goes 0, 4, 8. The <= also lets an empty last word count.
    for (std::size_t start = 0; start <= choices.size();) {
        std::size_t bar = std::min(choices.find('|', start), choices.size());
        words.push_back(choices.substr(start, bar - start));
        start = bar + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() ? " oder " : ", ";
        text += words[i];
    }
    return text;
}

std::string option_in_help(const OptionSpec& option)
{
    std::string text(option.name);
    // Appended piece by piece: GCC 12 misreads the concatenation as an overlapping copy.
    if (!option.choices.empty()) {
        text += '=';
        text += option.choices;
    } else if (option.takes_value) {
        text += ' ';
        text += option.value_name;
    }
    return text;
}

namespace {

// Compares whole words between the bars, so "al" does not pass for "all".
bool is_choice(std::string_view value, std::string_view choices)
{
    for (std::size_t start = 0; start <= choices.size();) {
        std::size_t bar = std::min(choices.find('|', start), choices.size());
        if (choices.substr(start, bar - start) == value)
            return true;
        start = bar + 1;
    }
    return false;
}

}

ParsedArguments parse_arguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> options)
{
    ParsedArguments parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" are operands too.
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            parsed.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> attached;
        // Only long options are split at "="; "-C=x" is looked up whole. "--name=" attaches an
        // empty value, which differs from none.
        if (std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& option : options)
            if (option.name == name)
                spec = &option;
        if (!spec) {
            parsed.error = "Unbekannte Option: " + name;
            return parsed;
        }
        if (!spec->takes_value) {
            if (attached) {
                parsed.error = "Die Option " + name + " nimmt keinen Wert.";
                return parsed;
            }
            parsed.flags.insert(name);
            continue;
        }
        if (!attached) {
            if (i + 1 >= arguments.size()) {
                parsed.error = "Der Option " + name + " fehlt ihr Wert.";
                return parsed;
            }
            // Takes the next argument whatever it looks like, even "--" or another option, and
            // moves the index past it.
            attached = arguments[++i];
        }
        if (!spec->choices.empty() && !is_choice(*attached, spec->choices)) {
            parsed.error = name + ": erwartet " + choices_in_words(spec->choices);
            return parsed;
        }
        // When an option is repeated, the last value wins.
        parsed.values[name] = *attached;
    }
    return parsed;
}

}
