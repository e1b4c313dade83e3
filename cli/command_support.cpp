/*
 * Shared steps of the commands: reporting usage errors, turning operands into DOS paths,
 * converting listing lines and reading the question policy. Failures are written out here, so
 * callers only pass on an exit status.
 */
#include "cli/command_support.h"

#include "cli/help_text.h"
#include "cli/host_paths.h"
#include "cli/printable_text.h"

#include "platform/text_and_time/charset.h"

namespace cli {

int usage_error(ConsoleSession& session, const Command& command, std::string_view problem)
{
    session.terminal().write_error(printable(problem) + "\nAufruf: vorlex-cli " + std::string(command.synopsis()) + "\n"
                                   + help_hint(&command));
    return exit_usage;
}

int usage_error(ConsoleSession& session, const Command& command, const std::vector<std::string>& problems)
{
    // Writes all but the last problem; the last goes through the single form, so the synopsis
    // appears once. Comparing i + 1 keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < problems.size(); ++i)
        session.terminal().write_error(printable(problems[i]) + "\n");
    return usage_error(session, command, problems.empty() ? std::string_view() : std::string_view(problems.back()));
}

std::optional<std::string> dos_path_of_operand(ConsoleSession& session, std::string_view operand, bool follow_last)
{
    std::filesystem::path host = resolved_host_path(operand, session.working_directory(), follow_last);
    auto dos = dos_path_of(host);
    if (!dos)
        session.report(std::string(operand) + ": Der Pfad hat keinen DOS-Namen (" + missing_dos_form_cause(host) + ").");
    return dos;
}

std::string listing_line_in_utf8(std::string_view line)
{
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return printable(platform::ansi_to_utf8(line));
    // The halves use different character sets and are converted separately; the tab is added
    // between them afterwards, so it never passes through printable.
    return printable(platform::ansi_to_utf8(line.substr(0, tab))) + "\t"
        + printable(platform::oem_to_utf8(line.substr(tab + 1)));
}

std::optional<QuestionPolicy> question_policy_named(std::string_view value)
{
    if (value == "ask")
        return QuestionPolicy::Ask;
    if (value == "all")
        return QuestionPolicy::All;
    if (value == "never")
        return QuestionPolicy::Never;
    return std::nullopt;
}

}
