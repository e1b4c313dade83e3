/*
 * Checks how add and extract handle passwords that are wrong, too long, mistyped, outside the
 * character set or deliberately left unchecked. Tests use either the fixture's run, which takes
 * the password lines as a second argument and leaves errors and prompts in terminal, or program,
 * which starts the real executable with the password on standard input. They compare both the
 * messages and the files on disk, since a refused password must leave existing files as they were.
 */
#include "tests/cli/program_run.h"

#include "platform/text_and_time/clock.h"

namespace {

namespace fs = std::filesystem;

class PasswordChecks : public ConsoleTest {
protected:
    ProgramRun program(const std::vector<std::string>& arguments, const std::string& input)
    {
        return run_vorlex_cli(arguments, input, work(), base());
    }
};

const std::string wrong_password_message =
    "Falsches Passwort oder beschädigte Daten: Die Datei brief.txt wird nicht geschrieben !\n";

// The time of day stands still: DES pad bytes, and so what a wrong password makes of them, are the same in every run.
class StoppedClock final : public platform::Clock {
public:
    std::int64_t unix_now() const override { return 0; }
    std::uint32_t hundredths_of_day() const override { return 4711; }
};

TEST_F(PasswordChecks, AWrongPasswordWritesNothingAndFails)
{
    StoppedClock stopped;
    // The clock set here acts in this process only; an executable started through program would
    // not see it.
    platform::set_clock(&stopped);
    for (const char* cipher : { "--des", "--zuvore" }) {
        write(work() / "brief.txt", "Der Brief, den niemand lesen soll.");
        write(work() / "zwei.txt", "Der zweite Brief.");
        ASSERT_EQ(run({ "add", cipher, "a.vx2", "brief.txt", "zwei.txt" }), 0) << terminal.errors;
        fs::create_directory(work() / "out");
        // With --overwrite=all, nothing but the password check stands between this file and being
        // replaced.
        write(work() / "out" / "brief.txt", "die gute Fassung");

        // A trailing blank is another password. Each member is checked, and none is written.
        EXPECT_EQ(run({ "extract", "--overwrite=all", "-C", "out", "a.vx2" }, { "geheim " }), 1) << cipher;
        EXPECT_EQ(terminal.errors,
                  wrong_password_message
                      + "Falsches Passwort oder beschädigte Daten: Die Datei zwei.txt wird nicht geschrieben !\n")
            << cipher;
        EXPECT_EQ(read(work() / "out" / "brief.txt"), "die gute Fassung") << cipher;
        EXPECT_FALSE(fs::exists(work() / "out" / "zwei.txt")) << cipher;
        EXPECT_TRUE(temporary_files().empty());

        EXPECT_EQ(run({ "extract", "--overwrite=all", "-C", "out", "a.vx2" }), 0) << terminal.errors;
        EXPECT_EQ(read(work() / "out" / "brief.txt"), "Der Brief, den niemand lesen soll.");
        // The next cipher starts without these: a zwei.txt left over from the successful run would
        // fail the check that it was not written.
        fs::remove_all(work() / "out");
        fs::remove(work() / "a.vx2");
    }
    platform::set_clock(nullptr);
}

TEST_F(PasswordChecks, ATypedPasswordIsAskedForAsOftenAsTheCommandNeedsIt)
{
    write(work() / "f.txt", "f");
    typed = true;
    struct Case {
        std::vector<std::string> arguments;
        std::deque<std::string> typed_lines;
        int status;
        std::vector<std::string> prompts;
        std::string said;
    };
    // The order matters, since the last case extracts the archive that the third one makes.
    // neunzeich has 9 characters and is turned down before the confirmation is asked for; geheiM
    // differs from geheim only in the case of its last letter.
    const Case cases[] = {
        { { "add", "a.vx2", "f.txt" }, { "neunzeich" }, 1, { "Passwort: " },
          "Fehler: Das Passwort hat höchstens 8 Zeichen !\n" },
        { { "add", "a.vx2", "f.txt" }, { "geheim", "geheiM" }, 1, { "Passwort: ", "Bestätigung: " },
          "Fehler: Eingegebene Passwörter stimmen nicht überein. Wiederholen Sie Ihre Eingabe !\n" },
        { { "add", "a.vx2", "f.txt" }, { "geheim", "geheim" }, 0, { "Passwort: ", "Bestätigung: " }, "" },
        { { "extract", "--overwrite=all", "a.vx2" }, { "geheim" }, 0, { "Passwort: " }, "" },
    };
    for (const Case& c : cases) {
        answers = c.typed_lines;
        // No password lines are passed here, so they come from answers through the prompts.
        EXPECT_EQ(run(c.arguments, {}), c.status) << c.arguments[0] << terminal.errors;
        EXPECT_EQ(terminal.prompts, c.prompts) << c.arguments[0];
        EXPECT_EQ(terminal.errors, c.said) << c.arguments[0];
    }
    EXPECT_EQ(read(work() / "f.txt"), "f");
}

TEST_F(PasswordChecks, TheRealProgramFailsOnAWrongPassword)
{
    write(work() / "brief.txt", "Der Brief, den niemand lesen soll.");
    ASSERT_EQ(program({ "add", "--zuvore", "a.vx2", "brief.txt" }, "geheim\n").status, 0);
    // The target is the original file itself: had the wrong password got through, its content
    // would be replaced.
    ProgramRun extract = program({ "extract", "-C", ".", "--overwrite=all", "a.vx2" }, "Geheim\n");
    EXPECT_EQ(extract.status, 1);
    EXPECT_EQ(extract.errors, wrong_password_message);
    EXPECT_EQ(read(work() / "brief.txt"), "Der Brief, den niemand lesen soll.");
}

TEST_F(PasswordChecks, TheMemberCanBeWrittenAnywayUnderItsName)
{
    write(work() / "brief.txt", "Der Brief, den niemand lesen soll.");
    ASSERT_EQ(run({ "add", "--zuvore", "a.vx2", "brief.txt" }), 0) << terminal.errors;
    fs::create_directory(work() / "out");
    EXPECT_EQ(run({ "extract", "--no-password-check", "-C", "out", "a.vx2" }, { "anders" }), 0) << terminal.errors;
    EXPECT_EQ(terminal.errors, "");
    std::string written = read(work() / "out" / "brief.txt");
    // The wrong password changes the content but not the length: the text has 34 characters.
    EXPECT_EQ(written.size(), 34u);
    EXPECT_NE(written, "Der Brief, den niemand lesen soll.");
}

TEST_F(PasswordChecks, APasswordOutsideTheWindowsCharacterSetIsRefused)
{
    write(work() / "brief.txt", "Inhalt");
    ProgramRun chinese = program({ "add", "a.vx2", "brief.txt" }, "密码密码\n");
    EXPECT_EQ(chinese.status, 1);
    EXPECT_EQ(chinese.errors, "Fehler: Das Passwort enthält Zeichen außerhalb des Windows-Zeichensatzes "
                              "(Codepage 1252). Wählen Sie ein Passwort ohne diese Zeichen !\n");
    EXPECT_FALSE(fs::exists(work() / "a.vx2"));

    // "????" would have opened it; now only the same password does.
    ASSERT_EQ(run({ "add", "a.vx2", "brief.txt" }, { "€uro" }), 0) << terminal.errors;
    EXPECT_EQ(run({ "extract", "-C", ".", "--overwrite=all", "a.vx2" }, { "密码" }), 1);
    EXPECT_EQ(read(work() / "brief.txt"), "Inhalt");
    EXPECT_EQ(run({ "extract", "-C", ".", "--overwrite=all", "a.vx2" }, { "€uro" }), 0) << terminal.errors;
}

}
