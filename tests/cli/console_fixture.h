/*
 * Runs the console program inside the test process, against a scripted terminal and a throwaway
 * directory tree. SetUp creates the tree, points two environment variables into it and makes its
 * work directory current; TearDown goes back and deletes it. Each run starts with a new terminal
 * filled from the fixture's `answers` and `typed`, and leaves what was written in `terminal` for
 * the test to check. Environment and working directory belong to the whole process, so two of
 * these tests must not run in one process at the same time.
 */
#pragma once

#include "cli/command.h"
#include "cli/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

// A terminal for tests: standard input from a list of lines, questions
// answered from a script (none: no terminal to ask on), everything written kept.
class ScriptedTerminal : public cli::Terminal {
public:
    bool input_is_terminal() const override { return typed; }
    std::optional<std::string> read_input_line() override
    {
        // An exhausted list reads as end of input; an empty string in the list is an empty line
        // instead.
        if (input.empty())
            return std::nullopt;
        std::string line = input.front();
        input.pop_front();
        return line;
    }
    // Turns false once the last answer is taken, so the script needs one answer for each question
    // expected.
    bool can_ask() const override { return !answers.empty(); }
    std::optional<std::string> ask_line(std::string_view prompt, bool) override
    {
        // Recorded before the check below, so a question that finds no answer still appears in
        // `prompts`.
        prompts.emplace_back(prompt);
        if (answers.empty())
            return std::nullopt;
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::error_code write_output(std::string_view text) override
    {
        output += text;
        return {};
    }
    void write_error(std::string_view text) override { errors += text; }
    bool shows_progress() const override { return false; }
    void write_progress(std::string_view) override {}

    // Standard input is a terminal: the password is asked for among the answers.
    bool typed = false;
    std::deque<std::string> input;
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
    std::string output;
    std::string errors;
};

// A fresh working directory for each test, with its own Windows directory and
// cache (where the temporary files go), removed afterwards.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlex-cli-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string.
        m_base = mkdtemp(pattern.data());
        std::filesystem::create_directories(work());
        std::filesystem::create_directories(m_base / "windir");
        std::filesystem::create_directories(cache());
        setenv("VORLEX_WINDIR", (m_base / "windir").c_str(), 1);
        setenv("XDG_CACHE_HOME", cache().c_str(), 1);
        std::filesystem::current_path(work());
    }
    void TearDown() override
    {
        // The current directory lies inside the tree, so it is left before the tree goes; the
        // error_code overload keeps a failed removal from throwing.
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }

    std::filesystem::path work() const { return m_base / "work"; }
    std::filesystem::path base() const { return m_base; }
    std::filesystem::path cache() const { return m_base / "cache"; }

    // Runs vorlex-cli in this process with the lines as standard input.
    int run(std::vector<std::string> arguments, std::deque<std::string> input = { "geheim" })
    {
        // Drops the output of the previous run; the answers are copied, so a second run gets the
        // full script again.
        terminal = ScriptedTerminal {};
        terminal.input = std::move(input);
        terminal.answers = answers;
        terminal.typed = typed;
        return cli::run_console(arguments, terminal);
    }

    // Files left anywhere below the cache: the engines' temporary files.
    std::vector<std::string> temporary_files() const
    {
        std::vector<std::string> found;
        std::error_code error;
        // The error_code overloads end the loop instead of throwing when a directory cannot be
        // read.
        for (std::filesystem::recursive_directory_iterator entry(cache(), error), end; !error && entry != end;
             entry.increment(error)) {
            if (!entry->is_directory(error))
                found.push_back(entry->path().string());
        }
        return found;
    }

public:
    static void write(const std::filesystem::path& path, const std::string& content)
    {
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
protected:
    // The member names of `vorlex-cli list`, in order.
    std::vector<std::string> listed_names(const std::string& archive)
    {
        std::vector<std::string> names;
        // This is a run of its own and replaces `terminal`, so messages of an earlier run must be
        // checked before calling.
        EXPECT_EQ(run({ "list", archive }), 0) << terminal.errors;
        std::string listing = terminal.output;
        for (std::size_t start = 0; start < listing.size();) {
            std::size_t end = listing.find('\n', start);
            std::string line = listing.substr(start, end - start);
            // Takes what follows the first tab: "12\ta.txt" gives "a.txt". Without a tab, npos + 1
            // wraps to 0 and the whole line is kept.
            names.push_back(line.substr(line.find('\t') + 1));
            start = end == std::string::npos ? listing.size() : end + 1;
        }
        return names;
    }

    ScriptedTerminal terminal;
    std::deque<std::string> answers;
    bool typed = false;

private:
    std::filesystem::path m_base;
    std::filesystem::path m_previous;
};
