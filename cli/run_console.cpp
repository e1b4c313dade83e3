#include "cli/command.h"

#include "cli/cancel_request.h"
#include "cli/printable_text.h"

namespace cli {

namespace {

std::vector<std::unique_ptr<Command>> all_commands()
{
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(make_add_command());
    commands.push_back(make_list_command());
    commands.push_back(make_extract_command());
    commands.push_back(make_verify_command());
    commands.push_back(make_wipe_command());
    return commands;
}

int show_usage(Terminal& terminal, const std::vector<std::unique_ptr<Command>>& commands, std::string_view problem)
{
    std::string text;
    if (!problem.empty())
        text += printable(problem) + "\n";
    text += "Aufruf:\n";
    for (const auto& command : commands)
        text += "  vorlex-cli " + std::string(command->synopsis()) + "\n";
    text += "Das Passwort kommt aus der ersten Zeile der Standardeingabe oder wird am Terminal erfragt.\n";
    terminal.write_error(text);
    return exit_usage;
}

}

int run_console(const std::vector<std::string>& arguments, Terminal& terminal)
{
    auto commands = all_commands();
    if (arguments.empty())
        return show_usage(terminal, commands, "");
    Command* chosen = nullptr;
    for (const auto& command : commands)
        if (command->name() == arguments.front())
            chosen = command.get();
    if (!chosen)
        return show_usage(terminal, commands, "Unbekannter Befehl: " + arguments.front());

    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    ParsedArguments parsed = parse_arguments(rest, chosen->options());
    if (parsed.error)
        return show_usage(terminal, commands, *parsed.error);
    if (parsed.operands.size() < chosen->minimum_operands())
        return show_usage(terminal, commands, "Zu wenige Angaben für " + arguments.front() + ".");

    clear_cancel_request();
    ConsoleSession session(terminal);
    if (!session.begin())
        return exit_failed;
    return chosen->execute(parsed, session);
}

}
