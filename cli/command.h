#pragma once

#include "cli/arguments.h"
#include "cli/console_session.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit status of the console program.
enum ExitStatus : int {
    exit_done = 0,
    exit_failed = 1,   // the operation ended through the abort flag, or a failure was reported
    exit_usage = 2,
};

// One command of vorlex-cli ("add", "list", ...).
class Command {
public:
    virtual ~Command() = default;
    virtual std::string_view name() const = 0;
    // The command's line of the usage text, e.g. "list ARCHIV".
    virtual std::string_view synopsis() const = 0;
    // What it does: one line for the program's help, and the lines above the
    // options in the command's own help.
    virtual std::string_view summary() const = 0;
    virtual std::string_view description() const = 0;
    virtual std::span<const OptionSpec> options() const = 0;
    // Fewer operands than this are a usage error.
    virtual std::size_t minimum_operands() const = 0;
    // Runs inside a begun session; returns the exit status.
    virtual int execute(const ParsedArguments& arguments, ConsoleSession& session) = 0;
};

std::unique_ptr<Command> make_add_command();
std::unique_ptr<Command> make_list_command();
std::unique_ptr<Command> make_extract_command();
std::unique_ptr<Command> make_verify_command();
std::unique_ptr<Command> make_wipe_command();

// The whole program behind main(): arguments without the program name.
int run_console(const std::vector<std::string>& arguments, Terminal& terminal);

}
