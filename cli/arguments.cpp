#include "cli/arguments.h"

namespace cli {

std::optional<std::string> ParsedArguments::value(std::string_view option) const
{
    auto found = values.find(std::string(option));
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

ParsedArguments parse_arguments(const std::vector<std::string>& arguments, std::span<const OptionSpec> options)
{
    ParsedArguments parsed;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
            attached = arguments[++i];
        }
        parsed.values[name] = *attached;
    }
    return parsed;
}

}
