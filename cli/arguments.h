#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// An option a command accepts: "-r", "--force", or one that takes a value
// ("-C DIR", "--overwrite=ask" or "--overwrite ask").
struct OptionSpec {
    std::string_view name;
    bool takes_value = false;
    // The values it accepts ("ask|all|never"); empty: any value.
    std::string_view choices = {};
    // What its value is called in the help ("VERZEICHNIS"), and what the option does.
    std::string_view value_name = {};
    std::string_view help = {};
};

// "ask|all|never" as "ask, all oder never".
std::string choices_in_words(std::string_view choices);

// The option's first column in the help: "--flat", "-C VERZEICHNIS", "--overwrite=ask|all|never".
std::string option_in_help(const OptionSpec& option);

struct ParsedArguments {
    std::set<std::string> flags;
    std::map<std::string, std::string> values;
    std::vector<std::string> operands;
    // Set when the arguments do not fit the options (a German text).
    std::optional<std::string> error;

    bool has(std::string_view flag) const { return flags.count(std::string(flag)) != 0; }
    std::optional<std::string> value(std::string_view option) const;
};

// Options may stand anywhere before "--"; everything after it is an operand.
// A value outside an option's choices is an error that names the option.
ParsedArguments parse_arguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> options);

}
