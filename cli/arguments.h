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
};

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
ParsedArguments parse_arguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> options);

}
