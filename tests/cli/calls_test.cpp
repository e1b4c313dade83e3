/*
 * Runs the program as a separate process and checks what a caller sees: exit status, standard
 * output and standard error. Help and version texts go to standard output with status 0, while
 * refused calls leave it empty and explain themselves on standard error with status 2. start takes
 * the arguments and the text for standard input; the tests call wait before they read what the
 * process wrote.
 */
#include "tests/cli/console_process.h"

namespace {

// How the program answers its calls: help, version, and calls it refuses.
class CallTest : public ProgramTest {};

TEST_F(CallTest, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    struct Case {
        std::vector<std::string> arguments;
        // Fragments that must each occur in the output, so the rest of the help text can change
        // freely.
        std::vector<std::string> shown;
    };
    // In the add case the help request comes before an unknown option and wins: the call succeeds
    // although --bogus alone would be refused.
    const Case cases[] = {
        { { "--help" }, { "Aufruf: vorlex-cli BEFEHL", "  extract  Mitglieder entschlüsseln", "130  abgebrochen" } },
        { { "-h" }, { "  wipe     Dateien vernichten\n" } },
        { { "extract", "--help" }, { "Aufruf: vorlex-cli extract [-C VERZEICHNIS]", "  --overwrite=ask|all|never  ",
                                     "  -C VERZEICHNIS  " } },
        { { "add", "x.vx2", "-h", "--bogus" }, { "Aufruf: vorlex-cli add ", "  --zuvore  " } },
        { { "wipe", "--help" }, { "  --readonly=ask|all|never  " } },
        { { "list", "--help" }, { "Aufruf: vorlex-cli list ARCHIV\n" } },
        { { "--version" }, { "vorlex-cli 2.0\n", "freie Software" } },
    };
    for (const Case& c : cases) {
        // The printed argument list labels each expectation, because a failure inside the loop
        // wouldn't show which call it belongs to.
        const std::string call = ::testing::PrintToString(c.arguments);
        auto process = start(c.arguments, "");
        EXPECT_EQ(process->wait(), 0) << call;
        EXPECT_EQ(process->errors(), "") << call;
        for (const std::string& text : c.shown)
            EXPECT_NE(process->output().find(text), std::string::npos) << call << " lacks " << text << "\n"
                                                                         << process->output();
    }
}

TEST_F(CallTest, AHelpAfterTheEndOfOptionsIsAnOperand)
{
    // After "--" the word --help is taken as an archive name. Status 1, not 2, shows that the call
    // itself was accepted, and the empty output shows that no help was printed.
    auto process = start({ "list", "--", "--help" }, "");
    EXPECT_EQ(process->wait(), 1);   // no archive of that name
    EXPECT_EQ(process->output(), "");
}

TEST_F(CallTest, RefusedCallsSayWhyAndPointToTheHelp)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
        // The hint names the command once that is known; an unknown command or an option before
        // any command leads to the general help.
        std::string hint;
    };
    // The value may also follow as a separate word, as in "--overwrite ALL", and is
    // case-sensitive. An empty value is refused like a wrong one.
    const Case cases[] = {
        { { "--bogus" }, "Unbekannte Option: --bogus\n", "Mehr mit »vorlex-cli --help«.\n" },
        { { "pack" }, "Unbekannter Befehl: pack\n", "Mehr mit »vorlex-cli --help«.\n" },
        { { "list", "-x", "a.vx2" }, "Unbekannte Option: -x\n", "Mehr mit »vorlex-cli list --help«.\n" },
        { { "extract" }, "Zu wenige Angaben für extract.\n", "Mehr mit »vorlex-cli extract --help«.\n" },
        { { "extract", "--overwrite=sometimes", "a.vx2" }, "--overwrite: erwartet ask, all oder never\n",
          "Mehr mit »vorlex-cli extract --help«.\n" },
        { { "extract", "--overwrite", "ALL", "a.vx2" }, "--overwrite: erwartet ask, all oder never\n",
          "Mehr mit »vorlex-cli extract --help«.\n" },
        { { "wipe", "--readonly=", "a.txt" }, "--readonly: erwartet ask, all oder never\n",
          "Mehr mit »vorlex-cli wipe --help«.\n" },
        { { "add", "--force=yes", "a.vx2", "a.txt" }, "Die Option --force nimmt keinen Wert.\n",
          "Mehr mit »vorlex-cli add --help«.\n" },
    };
    for (const Case& c : cases) {
        const std::string call = ::testing::PrintToString(c.arguments);
        auto process = start(c.arguments, "");
        EXPECT_EQ(process->wait(), 2) << call;
        EXPECT_EQ(process->output(), "") << call;
        // Only the beginning and the end are fixed, so further text, such as the usage line, may
        // stand between them.
        EXPECT_TRUE(process->errors().starts_with(c.said)) << call << "\n" << process->errors();
        EXPECT_TRUE(process->errors().ends_with(c.hint)) << call << "\n" << process->errors();
    }
}

}

namespace {

TEST_F(CallTest, AddTellsEveryUnusableNameBeforeItChangesAnything)
{
    // good.txt is the one usable name; it must not be mentioned, nor be added on its own.
    write(work() / "good.txt", "gut");
    write(work() / "dir" / "inner.txt", "innen");
    write(base() / "outside.txt", "draußen");
    write(work() / "x.vx2", "kein Archiv");
    // --force would allow replacing x.vx2 although it is no archive, so only the check of the
    // names protects its content here. The password is supplied, so its absence can't be the cause
    // of the refusal.
    auto add = start({ "add", "--force", "x.vx2", "missing.txt", "good.txt", "dir", "../outside.txt", "gone.txt" },
                     "pw\n");
    EXPECT_EQ(add->wait(), 2);
    // The complaints follow the order of the arguments, and the usage appears once after the last
    // of them, not after each.
    EXPECT_EQ(add->errors(), "missing.txt: Datei nicht gefunden.\n"
                             "dir: ist ein Verzeichnis (Unterverzeichnisse mit -r).\n"
                             "../outside.txt: liegt nicht unter dem aktuellen Verzeichnis.\n"
                             "gone.txt: Datei nicht gefunden.\n"
                             "Aufruf: vorlex-cli add [--des | --zuvore] [-r] [--force] ARCHIV DATEI...\n"
                             "Mehr mit »vorlex-cli add --help«.\n");
    EXPECT_EQ(read(work() / "x.vx2"), "kein Archiv");
}

}
