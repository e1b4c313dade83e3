/*
 * Checks the reading of help texts and the viewer that shows them. The parser tests need no window
 * and work on strings in memory. The viewer tests map C: to a temporary directory with a small
 * help file, give a command through win_help and then read what is on show through
 * help_viewer_view. There is one viewer for the whole process, so each of these tests has to leave
 * it closed for the next.
 */
#include "tests/platform/ui/drawing_fixture.h"

#include "platform/files/drives.h"
#include "platform/ui/internal/help_file.h"
#include "platform/ui/internal/help_viewer.h"
#include "platform/ui/win_help.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace platform::ui;

TEST(HelpFileTest, TopicsAreReadByNumberAndTheIndexIsTheContents)
{
    // Covers both line endings, blanks around a title, and remarks before and inside a topic. "[
    // 7x ]" is neither a number nor index, so the line stays in the text of the topic above it.
    std::optional<HelpFile> file = parse_help_file(
        "# remark before the first topic\n"
        "text before any topic is ignored\n"
        "[108] Dateien chiffrieren\r\n"
        "\n"
        "Erste Zeile.\n"
        "# a remark inside a topic\n"
        "\n"
        "Zweiter Absatz.\n"
        "\n"
        "[index]   Inhalt  \n"
        "Übersicht\n"
        "[ 7x ] not a heading, part of the text\n"
        "[120] Hauptfenster\n");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->topics.size(), 3u);
    const HelpTopic* encrypt = file->find(108);
    ASSERT_NE(encrypt, nullptr);
    EXPECT_EQ(encrypt->title, "Dateien chiffrieren");
    // Blank lines at both ends are dropped. The remark goes together with its line, so one blank
    // line is left between the paragraphs.
    EXPECT_EQ(encrypt->text, "Erste Zeile.\n\nZweiter Absatz.");
    ASSERT_NE(file->contents(), nullptr);
    EXPECT_EQ(file->contents()->title, "Inhalt");
    EXPECT_EQ(file->contents()->text, "Übersicht\n[ 7x ] not a heading, part of the text");
    // A heading with nothing below it still makes a topic, with empty text, unlike the unknown
    // number 109, which gives a null pointer.
    EXPECT_EQ(file->find(120)->text, "");
    EXPECT_EQ(file->find(109), nullptr);
}

TEST(HelpFileTest, TextWithoutTopicsOrNotUtf8IsNoHelpFile)
{
    EXPECT_FALSE(parse_help_file(""));
    EXPECT_FALSE(parse_help_file("# only remarks\nand text\n"));
    // In UTF-8 the byte C4 must be followed by a continuation byte. An "r" follows, so the whole
    // text is refused, although its heading is well formed.
    EXPECT_FALSE(parse_help_file("[107] Auswahl\n\xC4rger in Latin-1\n"));
}

// Gives each test a drive C: with one help file of two topics. The base class starts the window
// system and loads the fonts before the first test.
class WinHelpTest : public DrawingTest {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time out of each other's
        // directory.
        m_directory = std::filesystem::temp_directory_path() / ("vorlex-help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_directory);
        platform::set_drive_table({{'C', m_directory.string(), platform::DriveType::Fixed}});
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a viewer opens it.
        std::ofstream(m_directory / "VORLEX2G.HLP") << "[index] Inhalt\nAlle Themen.\n[109] Datei dechiffrieren\nSo geht es.\n";
    }

    void TearDown() override
    {
        // An open viewer would carry over into the next test, which expects to see its own page.
        close_help_viewer();
        std::filesystem::remove_all(m_directory);
    }

    std::filesystem::path m_directory;
};

TEST_F(WinHelpTest, ContextAndIndexShowTheirTopicWithTheTopicList)
{
    EXPECT_TRUE(win_help({}, "C:\\VORLEX2G.HLP", help_command::context, 109));
    std::optional<HelpViewerView> view = help_viewer_view();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->page.title, "Datei dechiffrieren");
    EXPECT_EQ(view->page.text, "So geht es.");
    EXPECT_EQ(view->topic_titles, (std::vector<std::string>{"Inhalt", "Datei dechiffrieren"}));
    // The title carries the file name without its directory. close_viewer_window finds the window
    // by the part before the name.
    EXPECT_EQ(view->window_title, "Hilfe - VORLEX2G.HLP");

    EXPECT_TRUE(win_help({}, "C:\\VORLEX2G.HLP", help_command::index, 0));
    EXPECT_EQ(help_viewer_view()->page.title, "Inhalt");

    EXPECT_TRUE(win_help({}, "C:\\VORLEX2G.HLP", help_command::quit, 0));
    EXPECT_FALSE(help_viewer_view());
}

TEST_F(WinHelpTest, MissingFileOrTopicIsReportedInTheViewer)
{
    struct Case {
        const char* path;
        unsigned context;
        const char* title;
        const char* text_part;
    };
    // A failure still opens the viewer, with a page that explains it, though win_help returns
    // false. Topic 109 exists in the real file, so in the last three cases the path alone is at
    // fault.
    const Case cases[] = {
        {"C:\\VORLEX2G.HLP", 135, "Thema nicht gefunden", "kein Thema zur Kontextnummer 135"},
        {"C:\\FEHLT.HLP", 109, "Hilfe nicht verfügbar", "\"C:\\FEHLT.HLP\" kann nicht geöffnet werden"},
        {"C:\\?", 109, "Hilfe nicht verfügbar", "kann nicht geöffnet werden"},
        {"Q:\\VORLEX2G.HLP", 109, "Hilfe nicht verfügbar", "kann nicht geöffnet werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(win_help({}, c.path, help_command::context, c.context));
        std::optional<HelpViewerView> view = help_viewer_view();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->page.title, c.title);
        EXPECT_NE(view->page.text.find(c.text_part), std::string::npos) << view->page.text;
    }
    EXPECT_FALSE(win_help({}, "C:\\VORLEX2G.HLP", 4, 0));
}

TEST_F(WinHelpTest, HelpOnHelpIsBuiltIn)
{
    // The test directory holds no file of this name, so the page cannot come from the drive.
    EXPECT_TRUE(win_help({}, "WinHelp.hlp", help_command::index, 0));
    ASSERT_TRUE(help_viewer_view());
    EXPECT_EQ(help_viewer_view()->page.title, "Hilfe benutzen");
}

// What a person does: the viewer's own window is closed, as by "Schließen".
void close_viewer_window()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle().startsWith(QStringLiteral("Hilfe - ")))
            widget->close();
}

TEST_F(WinHelpTest, ViewerOnItsOwnOpensAtTheContentsAndReturnsWhenClosed)
{
    struct Case {
        const char* path;
        bool shown;
        const char* title;
    };
    const Case cases[] = {
        {"C:\\VORLEX2G.HLP", true, "Inhalt"},
        {"C:\\FEHLT.HLP", false, "Hilfe nicht verfügbar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<HelpViewerView> while_open;
        // show_help_until_closed does not return while the viewer is open, so the look inside and
        // the closing must be queued beforehand. They run from the event loop of the call;
        // while_open may be captured by reference because it outlives that call.
        QTimer::singleShot(0, [&] {
            while_open = help_viewer_view();
            close_viewer_window();
        });
        // The result tells whether the contents were shown, not how the window was closed: for the
        // missing file a viewer opens as well, but the call gives false.
        EXPECT_EQ(show_help_until_closed(c.path), c.shown);
        ASSERT_TRUE(while_open);
        EXPECT_EQ(while_open->page.title, c.title);
        EXPECT_FALSE(help_viewer_view());
    }
}
