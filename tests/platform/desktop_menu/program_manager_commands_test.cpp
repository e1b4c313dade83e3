/*
 * Runs Program Manager commands against a temporary desktop and checks the files they leave
 * behind. The fixture points the home, data and configuration variables and drive C into a fresh
 * directory, so that the user's real menus stay untouched. Tests then execute command texts and
 * read the desktop, directory and menu files back with small parsers of their own, independent of
 * the code that wrote them. Where the tools are installed, desktop-file-validate and pyxdg judge
 * the result as well.
 */
#include "platform/desktop_menu/program_manager_commands.h"

#include "platform/desktop_menu/helper_program.h"
#include "platform/files/drives.h"

#include "tests/support/saved_variable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using platform::desktop_menu::ProgramManagerCommands;

namespace {

// The value of a key of the [Desktop Entry] group, unescaped; nullopt when the key is missing.
std::optional<std::string> entry_value(const fs::path& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The equals sign belongs to the comparison, so that "Name" does not match a longer key
        // such as "Name[de]".
        if (!line.starts_with(key + "="))
            continue;
        std::string value;
        for (std::size_t i = key.size() + 1; i < line.size(); ++i) {
            // A backslash that ends the line has nothing to escape and is kept as it is.
            if (line[i] != '\\' || i + 1 == line.size()) {
                value += line[i];
                continue;
            }
            // An escape without a meaning of its own stands for the character itself, which turns
            // a doubled backslash into one.
            char escaped = line[++i];
            value += escaped == 's' ? ' ' : escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
        }
        return value;
    }
    return std::nullopt;
}

// The arguments of an Exec value as a desktop splits them: quoted arguments
// with their backslash escapes, "%%" for "%". No field codes are expected.
std::vector<std::string> exec_arguments(const std::string& exec)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        if (exec[i] == '"') {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // argument.
            for (++i; i < exec.size() && exec[i] != '"'; ++i) {
                if (exec[i] == '\\' && i + 1 < exec.size())
                    ++i;
                argument += exec[i];
            }
            // Steps over the closing quote; if it was missing, i merely passes the end and the
            // outer loop stops.
            ++i;
        } else {
            while (i < exec.size() && exec[i] != ' ')
                argument += exec[i++];
        }
        // Percent signs are undone after the quoting, in quoted and unquoted arguments alike.
        std::string unpercent;
        for (std::size_t k = 0; k < argument.size(); ++k) {
            if (argument[k] != '%') {
                unpercent += argument[k];
            } else if (k + 1 < argument.size() && argument[k + 1] == '%') {
                unpercent += '%';
                ++k;
            } else {
                // A single percent sign would be replaced by the desktop; the marker makes any
                // comparison with a real path fail visibly.
                unpercent += "<a field code>";
            }
        }
        arguments.push_back(unpercent);
    }
    return arguments;
}

std::string read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name is handed over as $0 instead of being put into the script, so the shell does not
// interpret its characters.
bool program_on_path(const std::string& name)
{
    return platform::desktop_menu::run_helper_program({"sh", "-c", "command -v \"$0\"", name}) == 0;
}

// Gives each test an empty desktop below a temporary directory: "c" serves as drive C, "data" and
// "config" receive the written files. The accessors name the places below it where entries,
// directory files and menus are expected.
class DesktopMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vorlex-menu-XXXXXX").string();
        // mkdtemp replaces the six X in place, so afterwards the pattern is the name of the new
        // directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_base = pattern;
        for (const char* folder : {"c/VORLEX", "home", "data", "config", "win"})
            fs::create_directories(m_base / folder);
        // Recorded ahead of the setenv calls below, after which the earlier values could no longer
        // be read. The last two variables are not set here, but the menu test changes them.
        for (const char* variable :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "VORLEX_WINDIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
            m_saved.emplace_back(variable);
        }
        setenv("HOME", (m_base / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_base / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_base / "config").c_str(), 1);
        setenv("VORLEX_WINDIR", (m_base / "win").c_str(), 1);
        // C is the only drive, so a path on Q: is one that cannot be resolved.
        platform::set_drive_table({{'C', (m_base / "c").string(), platform::DriveType::Fixed}});
    }

    void TearDown() override
    {
        m_saved.clear();
        // Errors are ignored so that a leftover file does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }

    fs::path base() const { return m_base; }
    fs::path drive() const { return m_base / "c"; }
    fs::path applications() const { return m_base / "data" / "applications"; }
    fs::path directories() const { return m_base / "data" / "desktop-directories"; }
    fs::path menus() const { return m_base / "config" / "menus" / "applications-merged"; }

    // Every file below the base outside the drive, relative to the base; the desktop database's cache left out.
    std::set<std::string> written_files() const
    {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            std::string relative = fs::relative(entry.path(), m_base).string();
            // Files below "c/" are the programs a test put there itself, and mimeinfo.cache is
            // made by a desktop tool, not by the commands.
            if (!entry.is_directory() && !relative.starts_with("c/") && entry.path().filename() != "mimeinfo.cache")
                files.insert(relative);
        }
        return files;
    }

    std::vector<fs::path> files_in(const fs::path& directory, const std::string& extension) const
    {
        std::vector<fs::path> found;
        // A directory that was never created counts as empty; iterating over it would throw.
        if (fs::exists(directory))
            for (const auto& entry : fs::directory_iterator(directory))
                if (entry.path().extension() == extension)
                    found.push_back(entry.path());
        // Directory iteration has no fixed order, so the list is sorted to make results
        // repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // The entry whose Name is the title.
    std::optional<fs::path> entry_named(const std::string& name) const
    {
        for (const fs::path& entry : files_in(applications(), ".desktop"))
            if (entry_value(entry, "Name") == name)
                return entry;
        return std::nullopt;
    }

    // Creates missing parent directories, and replaces the content of a file that already exists.
    static void touch(const fs::path& file, const std::string& content = "")
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // One object for the whole test, because the current group carries over from one execute to
    // the next.
    ProgramManagerCommands commands;

private:
    fs::path m_base;
    std::list<test_support::SavedVariable> m_saved;
};

}

TEST_F(DesktopMenuTest, TheInstallersGroupBecomesASubmenuWhoseFilesPassTheValidator)
{
    touch(drive() / "VORLEX" / "vorlex20");
    touch(drive() / "VORLEX" / "vorlex-cli");
    touch(drive() / "VORLEX" / "VORLEX2G.HLP");
    // The installer deletes each group before it creates it, also when there is none yet.
    EXPECT_FALSE(commands.execute("[deletegroup(Vorlex)]"));
    ASSERT_TRUE(commands.execute("[creategroup(Vorlex)]"));
    ASSERT_TRUE(commands.execute("[additem(C:\\VORLEX\\vorlex20,\"Vorlex f\xFCr Windows\",C:\\VORLEX\\vorlex20,0)]"));
    ASSERT_TRUE(commands.execute("[additem(C:\\VORLEX\\vorlex-cli,\"Vorlex Konsolenprogramm\",,0)]"
                                 "[additem(C:\\VORLEX\\VORLEX2G.HLP,\"Vorlex Hilfe\",,0)]"));
    ASSERT_TRUE(commands.execute("[showgroup(Vorlex,2)]"));

    // The command has the u umlaut as the single byte FC; the entry file must hold it as the UTF-8
    // pair C3 BC.
    std::optional<fs::path> program = entry_named("Vorlex f\xC3\xBCr Windows");
    ASSERT_TRUE(program) << "no entry is called by the title in UTF-8";
    // The DOS path is translated through the drive table, so Exec names the real file below the
    // temporary directory.
    EXPECT_EQ(exec_arguments(*entry_value(*program, "Exec")),
              std::vector<std::string>{(drive() / "VORLEX" / "vorlex20").string()});
    EXPECT_EQ(entry_value(*program, "Type"), "Application");
    EXPECT_EQ(entry_value(*program, "Terminal"), "false");
    std::optional<fs::path> console = entry_named("Vorlex Konsolenprogramm");
    ASSERT_TRUE(console);
    // The two programs differ only in name here, yet the console program is to run in a terminal
    // and vorlex20 is not.
    EXPECT_EQ(entry_value(*console, "Terminal"), "true");

    // The help file opens in the viewer of the vorlex20 beside it.
    std::optional<fs::path> help = entry_named("Vorlex Hilfe");
    ASSERT_TRUE(help);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(exec_arguments(*entry_value(*help, "Exec")),
              (std::vector<std::string>{(drive() / "VORLEX" / "vorlex20").string(), "--help-viewer",
                                        (drive() / "VORLEX" / "VORLEX2G.HLP").string()}));

    // The menu file takes in the entries through the category they carry and names the group's directory file.
    std::vector<fs::path> menu_files = files_in(menus(), ".menu");
    std::vector<fs::path> directory_files = files_in(directories(), ".directory");
    ASSERT_EQ(menu_files.size(), 1u);
    ASSERT_EQ(directory_files.size(), 1u);
    EXPECT_EQ(entry_value(directory_files[0], "Name"), "Vorlex");
    std::string menu = read(menu_files[0]);
    std::string category = entry_value(*program, "Categories").value_or("");
    // Categories is a list whose items each end in a semicolon; the menu file names the same
    // category without it, hence the shortened substring below.
    ASSERT_TRUE(category.ends_with(";"));
    EXPECT_NE(menu.find("<Category>" + category.substr(0, category.size() - 1) + "</Category>"), std::string::npos)
        << menu;
    EXPECT_NE(menu.find("<Directory>" + directory_files[0].filename().string() + "</Directory>"), std::string::npos);
    EXPECT_EQ(files_in(applications(), ".desktop").size(), 3u);

    // Skipping comes last, so the checks above count even on a machine without the validator.
    if (!program_on_path("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed";
    for (const fs::path& file : {*program, *console, *help, directory_files[0]}) {
        std::string report;
        // The report is collected as well, both to show it on failure and to search it for errors.
        EXPECT_EQ(platform::desktop_menu::run_helper_program({"desktop-file-validate", file.string()}, &report), 0)
            << file << "\n" << report;
        EXPECT_EQ(report.find("error"), std::string::npos) << file << "\n" << report;
    }
}

// The menu as a desktop reads it, through pyxdg's implementation of the menu
// rules, over a system menu that merges the user's menus as desktops do and
// gathers unallocated entries in "Other".
TEST_F(DesktopMenuTest, TheApplicationMenuShowsTheGroupAsASubmenuWithItsItems)
{
    // The fixed path picks the system's interpreter, for which the Debian package installs pyxdg,
    // even if another python3 comes first on the path.
    if (platform::desktop_menu::run_helper_program({"/usr/bin/python3", "-c", "import xdg.Menu"}) != 0)
        GTEST_SKIP() << "pyxdg (Debian package python3-xdg) is not installed";
    touch(drive() / "prog");
    // An item goes to the group created last before it: Eins and Zwei to the first group, Drei to
    // Andere. Leer stays without items.
    ASSERT_TRUE(commands.execute("[creategroup(\"Vorlex f\xFCr Windows\")][additem(C:\\prog,Eins)][additem(C:\\prog,Zwei)]"
                                 "[creategroup(Leer)][creategroup(Andere)][additem(C:\\prog,Drei)]"));
    // An entry that no group's menu takes in would be listed under Other. The expected tree has no
    // such line, which shows that all three items were allocated.
    touch(base() / "system" / "menus" / "applications.menu",
          "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
          " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
          "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/><DefaultMergeDirs/>\n"
          "<Menu><Name>Other</Name><OnlyUnallocated/><Include><All/></Include></Menu></Menu>\n");
    // Replacing the system directories keeps the applications installed on the machine out of the
    // tree.
    setenv("XDG_CONFIG_DIRS", (base() / "system").c_str(), 1);
    setenv("XDG_DATA_DIRS", (base() / "system").c_str(), 1);
    // Prints one name per line, indented by one blank for each level, so that the whole tree can
    // be compared as a single string.
    const char* lister = "import sys, xdg.Menu\n"
                         "def show(menu, depth):\n"
                         "    for e in menu.getEntries():\n"
                         "        if isinstance(e, xdg.Menu.Menu):\n"
                         "            print(depth * ' ' + e.getName())\n"
                         "            show(e, depth + 1)\n"
                         "        elif isinstance(e, xdg.Menu.MenuEntry):\n"
                         "            print(depth * ' ' + e.DesktopEntry.getName())\n"
                         "show(xdg.Menu.parse(sys.argv[1]), 0)\n";
    std::string tree;
    ASSERT_EQ(platform::desktop_menu::run_helper_program(
                  {"/usr/bin/python3", "-c", lister, (base() / "system" / "menus" / "applications.menu").string()}, &tree),
              0);
    // Menus are sorted by the name they show; an empty group shows no submenu.
    EXPECT_EQ(tree, "Andere\n Drei\nVorlex f\xC3\xBCr Windows\n Eins\n Zwei\n");
}

TEST_F(DesktopMenuTest, ProgramPathsWithBlanksAndPercentSignsStartAsTheyAre)
{
    // The blank, dollar, backquote and percent sign each have a meaning in an Exec line and must
    // come back from exec_arguments as plain text.
    fs::path folder = drive() / "Mein $Ordner `1` 100%";
    touch(folder / "prog");
    ASSERT_TRUE(commands.execute("[creategroup(Werkzeuge)][additem(\"C:\\Mein $Ordner `1` 100%\\prog\",Werkzeug)]"));
    std::optional<fs::path> entry = entry_named("Werkzeug");
    ASSERT_TRUE(entry);
    EXPECT_EQ(exec_arguments(*entry_value(*entry, "Exec")), std::vector<std::string>{(folder / "prog").string()});
}

TEST_F(DesktopMenuTest, DeletingAGroupRemovesItsFilesAndNothingElse)
{
    touch(drive() / "prog");
    // Files that are not the commands' own: one named like the program, one that even begins like
    // a group's file, and others of each kind. None of them may go when a group is deleted.
    touch(applications() / "vorlex20.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n");
    touch(applications() / "vorlex-progman-unrelated.desktop", "kept");
    touch(menus() / "other.menu", "kept");
    touch(directories() / "other.directory", "kept");
    // Groups whose names read alike, one of them made of the other's name and more.
    for (const char* group : {"Spiele", "Spiele 2", "Spiele-2x"})
        ASSERT_TRUE(commands.execute(std::string("[creategroup(\"") + group + "\")][additem(C:\\prog,Eins)][additem(C:\\prog,Zwei)]"));
    std::set<std::string> before = written_files();
    ASSERT_TRUE(commands.execute("[deletegroup(Spiele)]"));
    std::set<std::string> after = written_files();
    std::set<std::string> gone;
    // set_difference and includes need sorted ranges, which std::set provides.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    EXPECT_EQ(gone.size(), 4u) << "two entries, the menu and the directory file";
    for (const std::string& file : gone)
        EXPECT_TRUE(file.find("vorlex-progman-spiele-") != std::string::npos) << file;
    // Deleting may not create or rename anything: what remains must have been there before.
    EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()));
    // Two foreign files and two items in each of the two remaining groups: 2 + 2 * 2 = 6.
    EXPECT_EQ(files_in(applications(), ".desktop").size(), 6u);

    // Gone is gone: a second delete finds nothing, and the deleted group is no longer current.
    EXPECT_FALSE(commands.execute("[deletegroup(SPIELE)]"));
    EXPECT_FALSE(commands.execute("[showgroup(Spiele,2)]"));
    // The last group created, Spiele-2x, was current until now. Showing "Spiele 2" makes that one
    // current, so deleting it, though written in lower case, leaves no current group.
    ASSERT_TRUE(commands.execute("[showgroup(\"Spiele 2\",1)]"));
    ASSERT_TRUE(commands.execute("[deletegroup(\"spiele 2\")]"));
    EXPECT_FALSE(commands.current_group());
    // An item needs a current group and is not put into one of those that remain.
    EXPECT_FALSE(commands.execute("[additem(C:\\prog,Drei)]"));
}

TEST_F(DesktopMenuTest, AnExistingGroupKeepsItsEntriesAndBecomesCurrent)
{
    touch(drive() / "prog");
    // Creating Andere last makes it current, so the next command has to switch back to the first
    // group.
    ASSERT_TRUE(commands.execute("[creategroup(Vorlex)][additem(C:\\prog,Eins)][creategroup(Andere)]"));
    // The name differs only in case and therefore selects the existing group; the group file given
    // as second argument does not make it a new one.
    ASSERT_TRUE(commands.execute("[creategroup(VORLEX,C:\\WINDOWS\\VORLEX.GRP)][additem(C:\\prog,Zwei)]"));
    EXPECT_TRUE(entry_named("Eins"));
    EXPECT_TRUE(entry_named("Zwei"));
    // Entries belong to a group through their category, so equal values mean that both are in the
    // same one.
    EXPECT_EQ(entry_value(*entry_named("Eins"), "Categories"), entry_value(*entry_named("Zwei"), "Categories"));
    // The group keeps the name it was made with.
    EXPECT_EQ(files_in(directories(), ".directory").size(), 2u);
    bool named_vorlex = false;
    for (const fs::path& file : files_in(directories(), ".directory"))
        named_vorlex = named_vorlex || entry_value(file, "Name") == "Vorlex";
    EXPECT_TRUE(named_vorlex);
    EXPECT_FALSE(commands.execute("[showgroup(Fehlt,1)]"));
    // The failed showgroup left the current group alone. It is reported as last written, VORLEX,
    // although its directory file still says Vorlex.
    EXPECT_EQ(commands.current_group(), "VORLEX");
}

TEST_F(DesktopMenuTest, HostileTitlesStayInsideTheirDirectories)
{
    touch(drive() / "prog");
    // Each title serves as group and as item name; they try parent directories, separators of both
    // kinds, control characters and wildcards.
    const std::string titles[] = {"..", "../../../etc", "/", "a/../../b", "\x01\x02\x1F", "..\\..\\x", "*?[]"};
    for (const std::string& title : titles) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(commands.execute("[creategroup(\"" + title + "\")][additem(C:\\prog,\"" + title + "\")]"));
    }
    // No dot is allowed before the extension and no separator anywhere, so a matching name cannot
    // lead out of its directory.
    const std::regex menu_name("vorlex-progman-[a-z0-9-]+\\.(desktop|directory|menu)");
    std::size_t count = 0;
    for (const std::string& file : written_files()) {
        fs::path path(file);
        EXPECT_TRUE(path.parent_path() == "data/applications" || path.parent_path() == "data/desktop-directories"
                    || path.parent_path() == "config/menus/applications-merged") << file;
        EXPECT_TRUE(std::regex_match(path.filename().string(), menu_name)) << file;
        ++count;
    }
    // Each title makes a desktop, a directory and a menu file: 7 titles give 21. Two titles
    // sharing a file name would lower the count.
    EXPECT_EQ(count, 3 * std::size(titles));
    // Control characters are shown as blanks, so the entry stays one line of text.
    std::optional<fs::path> entry = entry_named("..");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry_named("\x01\x02\x1F"));
}

TEST_F(DesktopMenuTest, TheIconIsThePictureBesideTheIconFileWhenThereIsOne)
{
    // Program and picture differ in case, so the picture has to be found without regard to it.
    touch(drive() / "VORLEX" / "VORLEX20.EXE");
    touch(drive() / "VORLEX" / "vorlex20.png", "\x89PNG");
    touch(drive() / "VORLEX" / "ohne");
    touch(drive() / "BILDER" / "eigen.png", "\x89PNG");
    // Four cases: the program given as its own icon, no icon argument, an icon file elsewhere, and
    // a program without a picture. The second falls back to the program's own picture.
    ASSERT_TRUE(commands.execute("[creategroup(Vorlex)]"
                                 "[additem(C:\\VORLEX\\VORLEX20.EXE,\"Eigenes Symbol\",C:\\VORLEX\\VORLEX20.EXE,0)]"
                                 "[additem(C:\\VORLEX\\VORLEX20.EXE,\"Symbol des Programms\")]"
                                 "[additem(C:\\VORLEX\\ohne,\"Anderes Symbol\",C:\\BILDER\\EIGEN.ICO,3)]"
                                 "[additem(C:\\VORLEX\\ohne,\"Kein Bild\",C:\\VORLEX\\ohne,0)]"));
    EXPECT_EQ(entry_value(*entry_named("Eigenes Symbol"), "Icon"), (drive() / "VORLEX" / "vorlex20.png").string());
    EXPECT_EQ(entry_value(*entry_named("Symbol des Programms"), "Icon"), (drive() / "VORLEX" / "vorlex20.png").string());
    // EIGEN.ICO itself does not exist; the picture of the same base name beside it is enough, and
    // the icon number 3 makes no difference.
    EXPECT_EQ(entry_value(*entry_named("Anderes Symbol"), "Icon"), (drive() / "BILDER" / "eigen.png").string());
    // Without a picture the entry names a themed icon instead of a path.
    EXPECT_EQ(entry_value(*entry_named("Kein Bild"), "Icon"), "application-x-executable");
}

TEST_F(DesktopMenuTest, AnItemWithoutTitleIsCalledByItsProgramsName)
{
    touch(drive() / "VORLEX" / "vorlex20");
    // A title of blanks counts as missing, so both items are called vorlex20.
    ASSERT_TRUE(commands.execute("[creategroup(Vorlex)][additem(C:\\VORLEX\\vorlex20)][additem(C:\\VORLEX\\vorlex20,\"  \")]"));
    EXPECT_TRUE(entry_named("vorlex20"));
    // Equal titles share one file, so the second item replaced the first.
    EXPECT_EQ(files_in(applications(), ".desktop").size(), 1u);
}

TEST_F(DesktopMenuTest, AFailingCommandLeavesNoTraceAndEndsTheRow)
{
    touch(drive() / "prog");
    // A command text that must fail, with the extensions of the files that may exist afterwards.
    // Unknown commands, bad syntax and wrong argument counts are found before anything runs, so
    // even the creategroup ahead of them leaves nothing. An empty program path or an unknown drive
    // shows only when the item is added, after the group has been made.
    struct Case {
        std::string text;
        std::set<std::string> files;
    };
    // Each row starts from an empty desktop; what is there afterwards is what the commands before the failure made.
    const Case cases[] = {
        {"[creategroup(Neu)][unbekannt(1)]", {}},
        {"[creategroup(Neu)][creategroup(\"Neu)]", {}},
        {"[creategroup(Neu)][deletegroup(a,b)]", {}},
        {"[creategroup(Neu)][showgroup(Neu)]", {}},
        {"[creategroup(Neu)][additem()]", {}},
        {"[creategroup(Neu)][additem(,Leer)]", {"menu", "directory"}},
        {"[creategroup(Neu)][additem(Q:\\prog,Ohne Laufwerk)][additem(C:\\prog,Danach)]", {"menu", "directory"}},
        {"[additem(C:\\prog,Ohne Gruppe)]", {}},
        {"[creategroup(\"  \")]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each row, since a current group left from an earlier one would let the
        // additem without a group succeed.
        ProgramManagerCommands fresh;
        EXPECT_FALSE(fresh.execute(c.text));
        std::set<std::string> kinds;
        // Only the kind of file matters here; substr drops the dot from the extension. In the row
        // with drive Q: the missing "desktop" also shows that the item after the failing one was
        // not added.
        for (const std::string& file : written_files())
            kinds.insert(fs::path(file).extension().string().substr(1));
        EXPECT_EQ(kinds, c.files);
        std::error_code ignored;
        // Empties the desktop for the next row but leaves the drive, whose program the later rows
        // still use.
        fs::remove_all(drive().parent_path() / "data", ignored);
        fs::remove_all(drive().parent_path() / "config", ignored);
    }
}

TEST_F(DesktopMenuTest, ExitprogmanAsksTheStandInToEnd)
{
    // The closing bracket is missing, so the text is refused and the request is not noted.
    EXPECT_FALSE(commands.execute("[exitprogman(1)"));
    EXPECT_FALSE(commands.exit_requested());
    // Command names are recognised in any case. The request is only recorded; the caller reads it
    // through exit_requested.
    EXPECT_TRUE(commands.execute("[ExitProgman(1)]"));
    EXPECT_TRUE(commands.exit_requested());
}
