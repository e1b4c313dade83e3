/*
 * Feeds a sequence of progress calls to the console UI and compares the lines reaching the
 * terminal, the last being an empty one.
 */
#include "cli/console_ui.h"

#include "tests/cli/console_fixture.h"

namespace {

// A terminal whose error stream shows the progress line; every line written is kept.
class ProgressTerminal : public ScriptedTerminal {
public:
    bool shows_progress() const override { return true; }
    void write_progress(std::string_view text) override { lines.emplace_back(text); }

    std::vector<std::string> lines;
};

}

TEST(ConsoleUi, TheProgressLineShowsTheCurrentFileAndItsPercentageOnlyWhenItChanges)
{
    ProgressTerminal terminal;
    cli::ConsoleUi ui(terminal);
    engine::ProgressReport report;
    report.file_percent = 42;
    ui.show_progress(report);   // no file yet: no line
    // The name goes in with the single byte C4 and must come out as the UTF-8 pair C3 84.
    ui.show_current_file("SUB\\\xC4NDERN.TXT");
    ui.show_phase(engine::Phase::Encrypting);
    ui.show_remaining_files(3);
    ui.show_cipher(engine::Cipher::Des);
    ui.show_progress(report);
    // A value above 100 is not clamped: the line reads 150 %.
    report.file_percent = 150;
    ui.show_progress(report);
    ui.end_progress();
    const std::string file = "SUB\\\xC3\x84NDERN.TXT";
    EXPECT_EQ(terminal.lines, (std::vector<std::string> { file + "  42 %", file + "  150 %", "" }));
}
