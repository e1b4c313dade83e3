/*
 * Drives the dialog that picks the drive and directory for the output, and checks the path, the
 * free space figures and the current directory it leaves behind. Each test sets the operation
 * state, lets report_free_space fix the free bytes and calls run, whose callback acts on the open
 * dialog and must end it. The result of run is 0 when the output was accepted, 1 when it does not
 * fit and 2 after Cancel. The record of temporary drives is global, so the fixture resets it
 * before and after each test.
 */
#include "dialogs/output_directory_dialog.h"

#include "dialogs/output_directory_dialog_controls.h"
#include "engine/context/engine_context.h"
#include "state/file_entry.h"
#include "tests/dialogs/dialog_fixture.h"

#include <algorithm>
#include <functional>

using namespace dialog_test;
namespace id = dialogs::output_directory_id;

namespace {

constexpr std::uint64_t KB = 1024;
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

struct Shown {
    std::string directory;
    std::string free;
    std::string selection;
};

class OutputDirectoryTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        engine::temp_drives() = engine::TempDrives {};
        dialogs::output_directory_values() = dialogs::OutputDirectoryValues {};
    }
    void TearDown() override
    {
        engine::temp_drives() = engine::TempDrives {};
        DialogFixture::TearDown();
    }

    static void report_free_space(std::uint64_t bytes)
    {
        // The figure comes from an installed plan, so the tests do not depend on how full the
        // host's disk is.
        platform::faults::Plan plan;
        plan.reported_free_space = bytes;
        platform::faults::install(plan);
    }

    static std::string current_directory()
    {
        auto directory = platform::current_directory(platform::current_drive());
        return directory ? *directory : "?";
    }

    static Shown shown_in(UiHarness& h, WindowHandle dialog)
    {
        return { h.text(dialog, id::directory), h.text(dialog, id::free_kilobytes), h.text(dialog, id::selection_kilobytes) };
    }

    static int line_of(UiHarness& h, WindowHandle dialog, const std::string& entry)
    {
        auto lines = h.list_lines(dialog, id::directories);
        auto found = std::find(lines.begin(), lines.end(), entry);
        // An ASSERT cannot stand in a function that returns a value. If the entry is missing, the
        // failure is recorded and the result is the number of lines, one past the last.
        EXPECT_NE(found, lines.end()) << entry;
        return static_cast<int>(found - lines.begin());
    }

    // Opens the dialog; `act` runs while it is open and ends it.
    int run(const std::function<void(UiHarness&, WindowHandle)>& act)
    {
        // The callback has to be in place before dialog_box, which does not return until the
        // dialog has ended.
        harness.expect_dialog(id::template_number, act);
        return static_cast<int>(dialog_box(id::template_number, {}, dialogs::OUTPUTDLGPROC));
    }
};

}

TEST_F(OutputDirectoryTest, TheOutputFitsOnlyWhenTheSelectionIsSmallerThanTheFreeSpaceInWholeKilobytes)
{
    struct Case {
        std::uint64_t selection;
        std::uint64_t free;
        int result;
    };
    // Both sizes are cut to whole kilobytes and the selection must be smaller: 999 * 1024 + 1023
    // bytes count as 999 and fit into 1000, while 1000 against 1000 fails. 4 GiB is 2 to the 32nd,
    // which a 32-bit byte count would turn into 0.
    const Case cases[] = {
        { 1000 * KB, 1000 * KB, 1 },          // as large as the free space already fails
        { 999 * KB + 1023, 1000 * KB, 0 },
        { 500, 0, 1 },
        { 500, 1 * KB, 0 },
        { 0, 1023, 1 },                       // less than a whole kilobyte free
        { 1 << 20, 4 * GiB, 0 },
        { 5 * GiB, 4 * GiB + 1023, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selection) + " of " + std::to_string(c.free));
        report_free_space(c.free);
        state::OperationState& state = state::operation_state();
        state.selection_total = c.selection;
        // Set again in every pass, because an accepted dialog replaces the name with the full
        // path.
        state.output_name = "ARCHIV.VX2";
        Shown shown;
        int result = run([&shown](UiHarness& h, WindowHandle dialog) {
            shown = shown_in(h, dialog);
            h.click(dialog, id::ok);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown.selection, std::to_string(c.selection / KB));
        EXPECT_EQ(shown.free, std::to_string(c.free / KB));
        EXPECT_EQ(shown.directory, "C:\\");
        EXPECT_EQ(state.output_name, c.result == 0 ? "C:\\ARCHIV.VX2" : "ARCHIV.VX2");
        // Recorded also when the output does not fit, and rounded down to whole kilobytes: 4 GiB +
        // 1023 becomes 4 GiB, and 1023 becomes 0.
        EXPECT_EQ(engine::temp_drives().output_drive_free, c.free / KB * KB);
    }
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, ADriveWithExactlyFourGigabytesFreeIsChosenForTemporaryFiles)
{
    report_free_space(4 * GiB);
    state::operation_state().selection_total = 3 * GiB;
    // With an archive as input the output is a directory, so the name checked at the end is a path
    // without a file name.
    state::operation_state().input_is_archive = true;
    Shown shown;
    int result = run([&shown](UiHarness& h, WindowHandle dialog) {
        shown = shown_in(h, dialog);
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(result, 0);
    // 4294967296 / 1024 = 4194304 kilobytes; the count in bytes no longer fits into 32 bits.
    EXPECT_EQ(shown.free, "4194304");
    EXPECT_EQ(engine::temp_drives().temp_drive, 3);
    EXPECT_EQ(engine::temp_drives().temp_drive_free, 4 * GiB);
    EXPECT_EQ(engine::temp_drives().output_drive_free, 4 * GiB);
    EXPECT_EQ(state::operation_state().output_name, "C:\\");
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, DoubleClickingWalksIntoADirectoryThatReceivesTheArchiveOrTheFiles)
{
    std::filesystem::create_directories(host("ZIEL/TIEFER"));
    report_free_space(100 * KB);
    struct Case {
        bool decrypting;
        const char* output_name;
    };
    for (const Case& c : { Case { false, "C:\\ZIEL\\ARCHIV.VX2" }, Case { true, "C:\\ZIEL\\" } }) {
        SCOPED_TRACE(c.output_name);
        // Walking in the dialog changes the program's current directory, so the second pass would
        // otherwise start in C:\ZIEL and find no [ZIEL] line.
        ASSERT_EQ(state::change_directory("C:\\"), 0);
        state::operation_state().input_is_archive = c.decrypting;
        state::operation_state().output_name = "ARCHIV.VX2";
        std::vector<std::string> lines;
        std::string directory;
        int result = run([&](UiHarness& h, WindowHandle dialog) {
            h.double_click_list_line(dialog, id::directories, line_of(h, dialog, "[ZIEL]"));
            lines = h.list_lines(dialog, id::directories);
            directory = h.text(dialog, id::directory);
            h.click(dialog, id::ok);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(directory, "C:\\ZIEL");
        EXPECT_EQ(lines, (std::vector<std::string> { "[..]", "[TIEFER]", "[-c-]" }));
        EXPECT_EQ(state::operation_state().output_name, c.output_name);
        EXPECT_EQ(current_directory(), "C:\\ZIEL");
    }
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, OkWithTheFocusInTheListOpensTheEntryAndStaysOpen)
{
    std::filesystem::create_directories(host("ZIEL"));
    report_free_space(100 * KB);
    state::operation_state().output_name = "ARCHIV.VX2";
    std::string after_enter;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        h.click_list_line(dialog, id::directories, line_of(h, dialog, "[ZIEL]"));
        // The focus is still in the list, so Enter opens the selected directory and does not
        // accept the dialog; the later click on OK does.
        h.press_key(key::enter);
        after_enter = h.text(dialog, id::directory);
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(after_enter, "C:\\ZIEL");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state::operation_state().output_name, "C:\\ZIEL\\ARCHIV.VX2");
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, CancelAfterBrowsingReturnsToTheDirectoryOfTheOpening)
{
    std::filesystem::create_directories(host("START"));
    std::filesystem::create_directories(host("ZIEL"));
    std::filesystem::create_directories(root / "e" / "DATEN");
    platform::set_drive_table({ { 'C', host("").string(), platform::DriveType::Fixed },
                                { 'E', (root / "e").string(), platform::DriveType::Fixed } });
    // Gives drive E a current directory of its own before C:\START is made the current one;
    // choosing [-e-] later lands in E:\DATEN, not in the root.
    ASSERT_EQ(platform::change_current_directory("E:\\DATEN"), platform::DosError::None);
    ASSERT_EQ(state::change_directory("C:\\START\\"), 0);
    report_free_space(100 * KB);
    state::operation_state().output_name = "ARCHIV.VX2";
    std::vector<std::string> walked;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        for (const char* entry : { "[..]", "[ZIEL]", "[-e-]" }) {
            h.double_click_list_line(dialog, id::directories, line_of(h, dialog, entry));
            walked.push_back(h.text(dialog, id::directory));
        }
        h.click(dialog, id::cancel);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(walked, (std::vector<std::string> { "C:\\", "C:\\ZIEL", "E:\\DATEN" }));
    // Cancel restores the drive as well: the walk ended on E, and current_directory asks for the
    // current drive.
    EXPECT_EQ(current_directory(), "C:\\START");
    EXPECT_EQ(state::operation_state().output_name, "ARCHIV.VX2");
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, TheProbeOnARemovableDriveLeavesTheUsersTotoAloneAndAWriteProtectedDriveDoesNotFit)
{
    std::filesystem::path media = root / "media";
    std::filesystem::create_directories(media);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // dialog probes the drive.
    std::ofstream(media / "~~toto", std::ios::binary) << "Notizen des Benutzers";
    struct Case {
        std::string drive_root;
        int result;
    };
    // /proc accepts no new files, so it plays the write-protected drive: the probe fails and the
    // result is 1 in spite of the free space reported.
    for (const Case& c : { Case { media.string(), 0 }, Case { "/proc", 1 } }) {
        SCOPED_TRACE(c.drive_root);
        platform::set_drive_table({ { 'E', c.drive_root, platform::DriveType::Removable } });
        report_free_space(100 * KB);
        state::operation_state().input_is_archive = true;
        state::operation_state().output_name = "ARCHIV.VX2";
        int result = run([](UiHarness& h, WindowHandle dialog) { h.click(dialog, id::ok); });
        EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(read(media / "~~toto"), "Notizen des Benutzers");
    // A probe file left behind would appear here as a second name.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(media))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string> { "~~toto" }));
    expect_no_failures();
}

TEST_F(OutputDirectoryTest, AnOutputPathLongerThan255CharactersIsRefusedNotCut)
{
    std::string relative;
    // Nine components of 26 letters, each with its backslash, and C: give 9 * 27 + 2 = 245
    // characters. Adding \ARCHIV.VX2, 11 more, makes 256, one over the limit. In the parent
    // directory it is 245 - 27 + 11 = 229, which is accepted.
    std::string dos = "C:";
    for (int level = 0; level < 9; ++level) {
        std::string component(26, static_cast<char>('A' + level));
        relative += (relative.empty() ? "" : "/") + component;
        dos += "\\" + component;
    }
    std::filesystem::create_directories(host(relative));
    ASSERT_EQ(state::change_directory(dos), 0);
    report_free_space(100 * KB);
    state::operation_state().output_name = "ARCHIV.VX2";

    std::string message;
    bool open_after_refusal = false;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        expect_message(&message);
        h.click(dialog, id::ok);
        open_after_refusal = h.find_window_by_template(id::template_number) == dialog;
        h.double_click_list_line(dialog, id::directories, line_of(h, dialog, "[..]"));
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(message, ansi("Fehler: Der Pfad ist zu lang (höchstens 255 Zeichen) !"));
    EXPECT_TRUE(open_after_refusal);
    EXPECT_EQ(result, 0);
    std::string parent = dos.substr(0, dos.rfind('\\'));
    EXPECT_EQ(state::operation_state().output_name, parent + "\\ARCHIV.VX2");
    expect_no_failures();
}
