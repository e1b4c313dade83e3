/*
 * Tests the bash completion by running it in a real bash. SetUp lays out files whose names tell
 * the cases apart, and complete builds a script that sources the completion, sets the variables
 * bash would set, calls the completion function and prints COMPREPLY. The printed lines come back
 * sorted, so the expected lists are in byte order and not in the order the completion found them.
 */
#include "tests/cli/console_process.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The bash completion, sourced into a bash of its own in the working directory and asked with COMP_WORDS.
class Completion : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (std::system("command -v bash >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no bash";
        // These are empty files, since only their names count: brief.txt shares a prefix with
        // briefe.vx2 but is no archive, and ALT.VX2 checks that the extension matches in capitals
        // too.
        write(work() / "briefe.vx2", "");
        write(work() / "ALT.VX2", "");
        write(work() / "brief.txt", "");
        write(work() / "ablage" / "mai.vx2", "");
    }

    // The completions of the last word, sorted.
    std::vector<std::string> complete(const std::vector<std::string>& words)
    {
        // Single quotes keep blanks and an empty last word intact as array elements. A word must
        // not contain a single quote itself.
        std::string array;
        for (const auto& word : words)
            array += " '" + word + "'";
        const fs::path script = base() / "complete.sh";
        // COMP_CWORD is the index of the word being completed: for "vorlex-cli ve" it is 2 - 1 =
        // 1. The list of words must therefore not be empty.
        write(script, "source '" VORLEX_CLI_COMPLETION "'\n"
                      "COMP_WORDS=(" + array + ")\n"
                      "COMP_CWORD=" + std::to_string(words.size() - 1) + "\n"
                      "_vorlex_cli\n"
                      "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
        // The program itself is asked for the members of an archive.
        const std::string command = "cd '" + work().string() + "' && PATH='"
                                    + console_process::program().parent_path().string() + "':\"$PATH\" "
                                    + "bash --norc --noprofile '" + script.string() + "' 2>&1";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            // fread doesn't terminate the buffer, so exactly the count it returns is appended.
            for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                output.append(buffer, got);
            pclose(pipe);
        }
        std::vector<std::string> lines;
        std::istringstream stream(output);
        // With an empty COMPREPLY, printf still prints one empty line; dropping it makes "no
        // completions" an empty list.
        for (std::string line; std::getline(stream, line);)
            if (!line.empty())
                lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(Completion, CommandsOptionsValuesAndArchives)
{
    // post.vx2 is a real archive, needed where members are completed; the blank in "a b.txt" shows
    // whether their names are quoted.
    write(work() / "mai.txt", "Mai");
    write(work() / "sub" / "a b.txt", "Leerzeichen");
    ASSERT_EQ(run({ "add", "post.vx2", "mai.txt", "sub/a b.txt" }), 0) << terminal.errors;

    using Words = std::vector<std::string>;
    struct Case {
        Words words;
        Words expected;
    };
    const Case cases[] = {
        { { "vorlex-cli", "" }, { "--help", "--version", "add", "extract", "list", "verify", "wipe" } },
        { { "vorlex-cli", "ve" }, { "verify" } },
        { { "vorlex-cli", "add", "--" }, { "--des", "--force", "--help", "--zuvore" } },
        { { "vorlex-cli", "extract", "--o" }, { "--overwrite=" } },
        { { "vorlex-cli", "wipe", "--r" }, { "--readonly=", "--remove-empty-dirs" } },
        { { "vorlex-cli", "extract", "--overwrite=" }, { "--overwrite=all", "--overwrite=ask", "--overwrite=never" } },
        { { "vorlex-cli", "extract", "--overwrite=a" }, { "--overwrite=all", "--overwrite=ask" } },
        // Split at "=" as bash does with its default word breaks.
        { { "vorlex-cli", "wipe", "--readonly", "=", "n" }, { "never" } },
        { { "vorlex-cli", "wipe", "--readonly", "=" }, { "all", "ask", "never" } },
        { { "vorlex-cli", "extract", "--overwrite", "" }, { "all", "ask", "never" } },
        { { "vorlex-cli", "extract", "-C", "" }, { "ablage", "sub" } },
        // The archive operand: archives and directories, whatever options stand before it.
        { { "vorlex-cli", "list", "" }, { "ALT.VX2", "ablage/", "briefe.vx2", "post.vx2", "sub/" } },
        { { "vorlex-cli", "extract", "-C", "ablage", "--overwrite", "all", "b" }, { "briefe.vx2" } },
        { { "vorlex-cli", "add", "-r", "ablage/" }, { "ablage/mai.vx2" } },
        // Behind the archive, add takes any file.
        { { "vorlex-cli", "add", "briefe.vx2", "b" }, { "brief.txt", "briefe.vx2" } },
        { { "vorlex-cli", "wipe", "b" }, { "brief.txt", "briefe.vx2" } },
        { { "vorlex-cli", "verify", "briefe.vx2", "" }, {} },
        // Behind the archive, extract takes its members, quoted for the shell.
        { { "vorlex-cli", "extract", "-C", "ablage", "post.vx2", "" }, { "mai.txt", "sub\\\\a\\ b.txt" } },
        { { "vorlex-cli", "extract", "post.vx2", "s" }, { "sub\\\\a\\ b.txt" } },
        { { "vorlex-cli", "extract", "post.vx2", "mai.txt", "x" }, {} },
        { { "vorlex-cli", "extract", "missing.vx2", "" }, {} },
        { { "vorlex-cli", "pack", "" }, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(complete(c.words), c.expected) << ::testing::PrintToString(c.words);
}

}
