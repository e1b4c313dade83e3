/*
 * Takes one call of the program from its arguments to its exit status. Help and version are
 * answered first; then the command is looked up by name, its arguments are parsed and counted, and
 * only after that is a session opened and the command executed. Refused calls go to the error
 * stream with a pointer to the help, requested texts to standard output. The cancel request is
 * shared by the process: it is cleared before the session and read after it to settle the status.
 */
#include "cli/command.h"

#include "cli/cancel_request.h"
#include "cli/help_text.h"
#include "cli/printable_text.h"

#include <algorithm>
#include <csignal>

namespace cli {

namespace {

// The order here is the order in the usage and help texts.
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

int show_usage(Terminal& terminal, const std::vector<std::unique_ptr<Command>>& commands)
{
    std::string text = "Aufruf:\n";
    for (const auto& command : commands)
        text += "  vorlex-cli " + std::string(command->synopsis()) + "\n";
    text += "Das Passwort kommt aus der ersten Zeile der Standardeingabe oder wird am Terminal erfragt.\n";
    terminal.write_error(text + help_hint(nullptr));
    return exit_usage;
}

// A wrong call: the problem, the command's synopsis when there is one, and where the help is.
int refuse_call(Terminal& terminal, const Command* command, std::string_view problem)
{
    // The problem may quote an argument as it was typed, so control characters in it are made
    // visible.
    std::string text = printable(problem) + "\n";
    if (command)
        text += "Aufruf: vorlex-cli " + std::string(command->synopsis()) + "\n";
    terminal.write_error(text + help_hint(command));
    return exit_usage;
}

// Help and version go to standard output; a failure to write them is a failure of the program.
int show_text(Terminal& terminal, const std::string& text)
{
    // write_output returns an error code, which is true on failure.
    if (terminal.write_output(text)) {
        terminal.write_error("Fehler beim Schreiben der Ausgabe.\n");
        return exit_failed;
    }
    return exit_done;
}

bool is_help(std::string_view argument)
{
    return argument == "--help" || argument == "-h";
}

// The command asks for its help when "--help" or "-h" stands among its options (before "--").
bool asks_for_help(const std::vector<std::string>& arguments)
{
    // The search stops at "--", so "list -- -h" does not ask for help.
    auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::any_of(arguments.begin(), end, [](const std::string& argument) { return is_help(argument); });
}

}

int run_console(const std::vector<std::string>& arguments, Terminal& terminal)
{
    auto commands = all_commands();
    if (arguments.empty())
        return show_usage(terminal, commands);
    const std::string& first = arguments.front();
    if (is_help(first))
        return show_text(terminal, program_help(commands));
    if (first == "--version")
        return show_text(terminal, version_text());
    Command* chosen = nullptr;
    for (const auto& command : commands)
        if (command->name() == first)
            chosen = command.get();
    if (!chosen)
        return refuse_call(terminal, nullptr,
                           (first.starts_with("-") ? "Unbekannte Option: " : "Unbekannter Befehl: ") + first);

    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Asked before parsing, so the help appears even when the rest of the call is wrong.
    if (asks_for_help(rest))
        return show_text(terminal, command_help(*chosen));
    ParsedArguments parsed = parse_arguments(rest, chosen->options());
    if (parsed.error)
        return refuse_call(terminal, chosen, *parsed.error);
    if (parsed.operands.size() < chosen->minimum_operands())
        return refuse_call(terminal, chosen, "Zu wenige Angaben für " + first + ".");

    clear_cancel_request();
    // Stays the result when begin() fails and the command never runs.
    int status = exit_failed;
    {
        // The inner block ends the session before a cancel is reported below.
        ConsoleSession session(terminal);
        if (session.begin())
            status = chosen->execute(parsed, session);
    }
    // A command that came to its end although a cancel was asked for counts as done.
    if (status == exit_failed && cancel_requested()) {
        terminal.write_error("Abgebrochen.\n");
        // 130 is 128 plus 2, the number of SIGINT; a cancel by another signal keeps exit_failed.
        return cancel_signal() == SIGINT ? 130 : exit_failed;
    }
    return status;
}

}
