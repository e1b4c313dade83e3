/*
 * Checks the parser for Program Manager command text, which is a row of bracketed commands with
 * arguments in parentheses. One table gives well-formed texts with the names and arguments
 * expected, the other texts that must be refused as a whole.
 */
#include "platform/desktop_menu/internal/command_text.h"

#include <gtest/gtest.h>

using platform::desktop_menu::Command;
using platform::desktop_menu::parse_commands;

namespace {

using Arguments = std::vector<std::string>;

// A plain copy of a command's two parts, which the tables can write as nested braces.
struct Parsed {
    std::string name;
    Arguments arguments;
};

// A refused text gives an empty list, which the size check in the test then reports.
std::vector<Parsed> parsed(std::string_view text)
{
    std::vector<Parsed> result;
    if (auto commands = parse_commands(text))
        for (const Command& command : *commands)
            result.push_back({command.name, command.arguments});
    return result;
}

}

TEST(CommandTextTest, CommandsAndTheirArguments)
{
    struct Case {
        std::string_view text;
        std::vector<Parsed> commands;
    };
    // "[b()]" and "[c]" both have no arguments, whereas "[a(,)]" has two empty ones. Names keep
    // the case they were written in. The last text is given its length of 10, as a view made from
    // the literal alone would already stop at the zero byte.
    const Case cases[] = {
        {"[creategroup(Vorlex)]", {{"creategroup", {"Vorlex"}}}},
        // What the installer sends for an item: the title quoted, an empty icon path.
        {"[additem(H:\\VORLEX\\vorlex20,\"Vorlex f\xFCr Windows\",,0)]",
         {{"additem", {"H:\\VORLEX\\vorlex20", "Vorlex f\xFCr Windows", "", "0"}}}},
        // Commas, parentheses and brackets inside quotes belong to the argument; blanks around arguments do not count.
        {"[AddItem( C:\\X.EXE , \"a, b (c) [d]\" ,  icon file ,7 )]",
         {{"AddItem", {"C:\\X.EXE", "a, b (c) [d]", "icon file", "7"}}}},
        {"[a(\"  inside  \")]", {{"a", {"  inside  "}}}},
        {"[showgroup(Vorlex,2)][exitprogman(1)]", {{"showgroup", {"Vorlex", "2"}}, {"exitprogman", {"1"}}}},
        {" \r\n[ a ( 1 ) ]\t[b()] [c] ", {{"a", {"1"}}, {"b", {}}, {"c", {}}}},
        {"[a(,)]", {{"a", {"", ""}}}},
        // A DDE block's text ends at its terminator.
        {std::string_view("[a(1)]\0[b(", 10), {{"a", {"1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::vector<Parsed> got = parsed(c.text);
        // Must end the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.commands.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.commands[i].name);
            EXPECT_EQ(got[i].arguments, c.commands[i].arguments);
        }
    }
}

TEST(CommandTextTest, MalformedTextIsNoCommandAtAll)
{
    // One fault refuses the commands before it too: "[a(1)][b(2)" does not yield a. In the last
    // text, 7 bytes long, the zero byte ends the text at "[a(1", so its closing brackets no longer
    // count.
    const std::string_view cases[] = {
        "",
        "  \r\n",
        "creategroup(Vorlex)",
        "[creategroup(Vorlex)",
        "[creategroup(Vorlex]",
        "[creategroup Vorlex]",
        "[(Vorlex)]",
        "[create group(Vorlex)]",
        "[additem(\"unended)]",
        "[additem(\"a\"b)]",
        "[additem(a\"b\")]",
        "[additem(a,\"b\" \"c\")]",
        "[a(1)] rest",
        "[a(1)]]",
        "[a(1)][b(2)",
        std::string_view("[a(1\0)]", 7),
    };
    for (std::string_view text : cases)
        EXPECT_FALSE(parse_commands(text)) << text;
}
