/*
 * Compares the manual page and the guide with what the command objects say about themselves, and
 * runs the page through groff to catch markup errors. The first test builds each command from the
 * table of maker functions, then searches the two texts for the name, synopsis, options and
 * choices in the exact roff or plain form expected.
 */
#include "cli/command.h"

#include "tests/cli/console_fixture.h"

#include <cstdio>

namespace {

// An option such as --overwrite is searched for as \-\-overwrite.
std::string roff_of(std::string_view text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

using CommandMaker = std::unique_ptr<cli::Command> (*)();
// A command takes part in the check only through its entry here.
const CommandMaker command_makers[] = { cli::make_add_command, cli::make_list_command, cli::make_extract_command,
                                        cli::make_verify_command, cli::make_wipe_command };

// The manual page and the guide keep up with the program: every command and option is in both.
TEST(ManualPage, NamesEveryCommandAndOptionOfTheProgram)
{
    const std::string manual = ConsoleTest::read(VORLEX_CLI_MANUAL);
    const std::string guide = ConsoleTest::read(VORLEX_CLI_GUIDE);
    ASSERT_FALSE(manual.empty());
    for (CommandMaker make : command_makers) {
        auto command = make();
        const std::string name(command->name());
        // The closing newline keeps a name from matching as the mere beginning of a longer one.
        EXPECT_NE(manual.find(".B vorlex-cli " + name + "\n"), std::string::npos) << name;
        EXPECT_NE(manual.find(".TP\n.B " + name + "\n"), std::string::npos) << name;
        EXPECT_NE(guide.find("vorlex-cli " + std::string(command->synopsis()) + "\n"), std::string::npos) << name;
        for (const cli::OptionSpec& option : command->options()) {
            EXPECT_NE(manual.find(roff_of(option.name)), std::string::npos) << name << " " << option.name;
            if (option.choices.empty())
                continue;
            // Written ".BR --overwrite=ask | all | never": the bars set in roman between bold values.
            std::string spaced;
            for (char c : option.choices)
                spaced += c == '|' ? std::string(" | ") : std::string(1, c);
            EXPECT_NE(manual.find(".BR " + roff_of(option.name) + "=" + spaced + "\n"), std::string::npos)
                << name << " " << option.name;
        }
    }
    for (const char* status : { "\n.B 0\n", "\n.B 1\n", "\n.B 2\n", "\n.B 130\n" })
        EXPECT_NE(manual.find(status), std::string::npos) << status;
}

TEST(ManualPage, FormatsWithoutWarnings)
{
    if (std::system("command -v groff >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no groff";
    // The order of the redirections matters: standard error is first tied to the pipe, then
    // standard output alone is discarded, so only the warnings are read.
    FILE* pipe = popen("groff -man -Tutf8 -ww '" VORLEX_CLI_MANUAL "' 2>&1 >/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string warnings;
    char buffer[1024];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        warnings.append(buffer, got);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(warnings, "");
}

}
