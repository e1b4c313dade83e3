/*
 * Checks the main window from its first start to its close: placement, defaults, a file given on
 * the command line, help lines, and the files that make the archive type known to the desktop.
 * Some tests start the window and read back controls, profile files or the scratch XDG folders;
 * others call the functions for position, help path and desktop entry directly. A window position
 * passes from one start to the next through VORLEX20.INI. The test for it therefore makes all its
 * starts itself, as each test has folders of its own.
 */
#include "tests/shell/main_window_fixture.h"

#include "shell/desktop_association.h"
#include "shell/window_position.h"
#include "state/help_file_path.h"

#include <cstdlib>

using namespace main_window_test;

namespace {

class MainWindowTest : public MainWindowFixture {};

// The name goes into a shell command as it stands, so it has to be a plain word; the answer is the
// command's exit status.
bool program_on_path(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Captures standard output only. If the command cannot be started the result is "", the same as
// for a command that prints nothing.
std::string run_output(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    // Tools end their answer with a newline; without this the comparison with a bare name would
    // fail.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

}

TEST_F(MainWindowTest, FirstStartPlacesTheWindowAtTheOriginWithDefaultsAndRegistersTheArchives)
{
    WindowHandle window = start();
    Rect place = get_window_rect(window);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(get_window_text(window), ansi("Vorlex für Windows"));
    EXPECT_EQ(state::settings().PW, 1);
    EXPECT_EQ(state::settings().EXT, "vx2");
    // The default passed is "" and the Windows folder was empty before, so any text found here was
    // written by this start.
    EXPECT_FALSE(platform::get_profile_string("Extensions", "vx2", "").empty());
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "mime" / "packages" / "vorlex-archive.xml"));
    EXPECT_TRUE(std::filesystem::exists(root / "data" / "applications" / "vorlex20.desktop"));
    EXPECT_TRUE(state::help_file_path().ends_with("VORLEX2G.HLP"));
    // At start neither Encrypt nor Decrypt can be pressed; DES is chosen.
    EXPECT_FALSE(harness.is_enabled(dialog(), id::encrypt));
    EXPECT_FALSE(harness.is_enabled(dialog(), id::decrypt));
    EXPECT_EQ(harness.check_state(dialog(), id::cipher_des), 1);
    EXPECT_EQ(harness.text(dialog(), id::input_field), "*.*");
    EXPECT_EQ(harness.text(dialog(), id::current_directory), "C:\\");
}

TEST_F(MainWindowTest, ClosingWritesThePositionAndTheNextStartComesBackThere)
{
    WindowHandle window = start();
    // Moves the window to 40,30. The position is then read back, and the later comparisons use
    // what the window really got.
    move_window(window, Rect{ 40, 30, 40 + get_client_rect(window).width(), 30 + get_client_rect(window).height() });
    Rect closed_at = get_window_rect(window);
    harness.close_window(window);
    harness.pump();
    EXPECT_FALSE(is_window(window));
    // The position is kept as decimal text, left under L and top under T.
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "L", "", "VORLEX20.INI"), std::to_string(closed_at.left));
    EXPECT_EQ(platform::get_private_profile_string("VORLEX20", "T", "", "VORLEX20.INI"), std::to_string(closed_at.top));

    // Twice, so that a window that crept by its frame on every start would show it.
    for (int run = 0; run < 2; ++run) {
        window = start();
        EXPECT_EQ(get_window_rect(window).left, closed_at.left);
        EXPECT_EQ(get_window_rect(window).top, closed_at.top);
        harness.close_window(window);
        harness.pump();
    }
}

TEST_F(MainWindowTest, ASavedPositionWhoseTitleBarIsOnNoScreenGivesTheOrigin)
{
    // Two screens of 1024 by 768 side by side. Right and bottom edges are exclusive, so y = 768 is
    // already the first row below both.
    const std::vector<Rect> screens = { Rect{ 0, 0, 1024, 768 }, Rect{ 1024, 0, 2048, 768 } };
    struct Case {
        Point saved;
        Point expected;
    };
    const Case cases[] = {
        { { 100, 100 }, { 100, 100 } },
        { { 1500, 700 }, { 1500, 700 } },   // on the second screen
        { { -300, 10 }, { -300, 10 } },     // partly off, the title bar still reachable
        { { 5000, 100 }, { 0, 0 } },
        { { 100, -200 }, { 0, 0 } },
        { { 100, 768 }, { 0, 0 } },
    };
    // The title bar counts as 480 wide and 20 high. Saved at x = -300 it still covers 180 columns
    // of the first screen and is kept; at y = -200 it ends at -180, above every screen, and the
    // origin is used.
    for (const Case& each : cases)
        EXPECT_EQ(shell::usable_window_position(each.saved, 480, 20, screens), each.expected)
            << each.saved.x << "," << each.saved.y;
}

TEST_F(MainWindowTest, HelpFilePathEndsInAQuestionMarkWhenTheNameDoesNotFit)
{
    EXPECT_EQ(state::help_file_path_for("C:\\VORLEX\\VORLEX20.EXE", 256), "C:\\VORLEX\\VORLEX2G.HLP");
    // Without a backslash the colon ends the directory part, so the drive prefix survives.
    EXPECT_EQ(state::help_file_path_for("C:VORLEX20.EXE", 256), "C:VORLEX2G.HLP");
    // The directory is 3 + 240 + 1 = 244 characters long. The 12 of VORLEX2G.HLP would make 256,
    // which no longer fits a limit of 256, so "?" takes the place of the name.
    std::string long_directory = "C:\\" + std::string(240, 'D') + "\\";
    EXPECT_EQ(state::help_file_path_for(long_directory + "V.EXE", 256), long_directory + "?");
}

TEST_F(MainWindowTest, CommandLineFileIsShownWithItsStatusAfterTheWindowAppears)
{
    write("DATEN/BRIEF.TXT", "Hallo Welt");
    // The argument is a host path. Through the drive table it becomes C:\DATEN\BRIEF.TXT, of which
    // the input field shows the name and the current directory takes the rest. The size shown, 10,
    // is the length of "Hallo Welt".
    start((root / "c" / "DATEN" / "BRIEF.TXT").string());
    EXPECT_EQ(harness.text(dialog(), id::input_field), "BRIEF.TXT");
    EXPECT_EQ(harness.text(dialog(), id::file_size), "10");
    EXPECT_EQ(harness.check_state(dialog(), id::status_original), 1);
    EXPECT_TRUE(harness.is_enabled(dialog(), id::encrypt));
    EXPECT_EQ(current_directory(), "C:\\DATEN");
}

TEST_F(MainWindowTest, CommandLineFileWithoutADosFormGivesMessage3)
{
    std::string shown;
    // Queued before start(), because the message appears while the window is starting. The path
    // lies below no folder of the drive table and so has no DOS form.
    expect_information(&shown);
    start("/nowhere-on-any-drive/BRIEF.TXT");
    EXPECT_EQ(shown, ansi("Fehler beim Öffnen der Eingabe Datei !"));
    EXPECT_EQ(harness.text(dialog(), id::input_field), "*.*");
    expect_no_failures();
}

TEST_F(MainWindowTest, MenuHighlightShowsItsHelpLineAndPopupsSeparatorsAndTheEndClearIt)
{
    WindowHandle window = start();
    struct Case {
        WordParam item;
        std::uint16_t flags;
        const char* expected;
    };
    // A cleared status line holds 60 spaces, not an empty text.
    const std::string blank(60, ' ');
    // A null text stands for the blank line. The cases share one window, so the popup row finds
    // the help line of item 998 still there and has to clear it.
    const Case cases[] = {
        { 201, 0, "Ausgewählte Dateien chiffrieren " },
        { 53, 0, "Hilfe zum Thema Datei dechiffrieren" },
        { 59, 0, "Default Passwort für die Chiffrierung setzen" },
        { 998, 0, "Vorlex Hilfethemen anzeigen" },
        { 7, menu_flag::popup, nullptr },
        { 0, menu_flag::separator, nullptr },
        { 0, menu_closed, nullptr },
    };
    for (const Case& each : cases) {
        send_message(window, MessageId::MenuSelect, each.item, make_long(each.flags, 0));
        EXPECT_EQ(harness.text(dialog(), id::status_line), each.expected ? ansi(each.expected) : blank) << each.item;
    }
}

TEST_F(MainWindowTest, HoverShowsTheControlsHelpLineAndTheBackgroundAsksForF1)
{
    start();
    struct Case {
        int control;
        const char* expected;
    };
    const Case cases[] = {
        { id::wipe, "Ausgewählte Dateien vernichten" },
        { id::file_list, "Dateien im ausgewählten Verzeichnis" },
        { id::cipher_srotor, "Markiert, wenn Dateien nach Z-Uvore  (de) chiffriert werden sollen" },
        { 0, "Betätigen Sie die Taste F1 um weitere Hilfe zu erhalten !" },
    };
    for (const Case& each : cases) {
        // Control 0 stands for the dialog's own surface. The window under the pointer is passed as
        // the word parameter of SetCursor.
        WindowHandle under = each.control ? get_dlg_item(dialog(), each.control) : dialog();
        send_message(dialog(), MessageId::SetCursor, under.value, 0);
        EXPECT_EQ(harness.text(dialog(), id::status_line), ansi(each.expected)) << each.control;
    }
}

TEST_F(MainWindowTest, DesktopEntryQuotesTheProgramPathAsTheDesktopEntrySpecificationAsks)
{
    EXPECT_EQ(shell::desktop_exec_line("/opt/vorlex/vorlex20"), "\"/opt/vorlex/vorlex20\" %f");
    // Two layers of escaping meet here: quoting puts a backslash before the quotation mark and the
    // dollar sign, and the entry's string rules double that backslash. A percent sign is doubled
    // because a single one starts a field code such as %f, which itself stays outside the quotes.
    EXPECT_EQ(shell::desktop_exec_line("/opt/my \"v\" $x/100%/vorlex20"),
              "\"/opt/my \\\\\"v\\\\\" \\\\$x/100%%/vorlex20\" %f");
}

TEST_F(MainWindowTest, ArchivesAreTheProgramsTypeAndAnExistingEntryStaysAsItWas)
{
    std::filesystem::path entry = root / "data" / "applications" / "vorlex20.desktop";
    // The entry is in place before the association is made, and its content must come through
    // unchanged.
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %f\n";
    shell::ensure_desktop_association("/opt/vorlex/vorlex20");
    std::ifstream in(entry);
    std::string kept{ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    EXPECT_EQ(kept, "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %f\n");

    // The check of the existing entry needs no tools and has already run; only the queries below
    // are skipped.
    if (!program_on_path("xdg-mime"))
        GTEST_SKIP() << "xdg-utils is not installed";
    // With the foreign entry gone the second call can write the program's own, which the last
    // query expects to find.
    std::filesystem::remove(entry);
    shell::ensure_desktop_association("/opt/vorlex/vorlex20");
    // One byte is no archive, so the type can only be recognised by the file name.
    write("ARCHIV.vx2", "x");
    // Without a desktop's own MIME tool xdg-mime asks file(1), which knows no shared-mime-info types.
    if (program_on_path("gio"))
        EXPECT_EQ(run_output("XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype " + (root / "c" / "ARCHIV.vx2").string()),
                  shell::archive_mime_type);
    else
        EXPECT_NE(run_output("cat " + (root / "data" / "mime" / "globs2").string()).find(shell::archive_mime_type), std::string::npos);
    // The command inherits the XDG variables of the fixture and so asks the scratch folders, not
    // those of the user running the tests.
    EXPECT_EQ(run_output(std::string("xdg-mime query default ") + shell::archive_mime_type), "vorlex20.desktop");
}
