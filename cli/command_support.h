#pragma once

#include "cli/command.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small steps that several commands share.
namespace cli {

// Reports a wrong argument with the command's synopsis; returns exit_usage.
int usage_error(ConsoleSession& session, const Command& command, std::string_view problem);
// The same for several problems, each on its own line.
int usage_error(ConsoleSession& session, const Command& command, const std::vector<std::string>& problems);

// The DOS path of an operand (host path, relative to the working directory,
// its links resolved as resolved_host_path does), or nullopt after
// reporting that it has none and why.
std::optional<std::string> dos_path_of_operand(ConsoleSession& session, std::string_view operand,
                                               bool follow_last = true);

// A listing line of the archive engine printed in UTF-8: the shown part is
// in the Windows character set, the full name behind the tab in the DOS one.
std::string listing_line_in_utf8(std::string_view line);

// The engines' question policy named by an option value ("ask", "all",
// "never"); nullopt for any other text.
std::optional<QuestionPolicy> question_policy_named(std::string_view value);

}
