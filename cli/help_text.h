#pragma once

#include "cli/command.h"

#include <memory>
#include <string>
#include <vector>

// The texts of --help and --version, written to standard output.
namespace cli {

std::string program_help(const std::vector<std::unique_ptr<Command>>& commands);
std::string command_help(const Command& command);
std::string version_text();

// The line that points a wrong call to the help: of the command, or of the program without one.
std::string help_hint(const Command* command);

}
