/*
 * Runs the installer from start to exit code against a scratch drive, with its dialogs answered by
 * the test. The answers are queued before run_installer is called, because that call returns only
 * when the run has ended; handlers write what they saw into locals, which are checked afterwards.
 * InstallerFlow passes in fake copy and group steps, so its tests look at order, messages and exit
 * codes. InstallerCopy puts the file copying back in and checks what lands on the drive.
 * FreeSpaceTest alone skips the run and asks the space check directly.
 */
#include "installer/free_space.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_copy_events.h"
#include "installer/installer_flow.h"
#include "platform/ui/dialogs.h"
#include "tests/installer/installer_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace installer_test;
using installer::install_directories;
namespace start = installer::start_dialog_id;

namespace {

// Dir is the target the start dialog proposes, min the free bytes the drive must have, and Titel
// the caption of the final message. The tests below depend on these exact values.
const char* const script = "[Daten]\n"
                           "Dir=C:\\VORLEX\n"
                           "[Platz]\n"
                           "min=8000000\n"
                           "[Fenster]\n"
                           "Titel=Vorlex Installation\n";

// The copy and the Program Manager group, faked: what they were asked and what they saw.
struct FakeSteps {
    // Read only when the copy step returns, after during_copy has run, so that callback can still
    // change the result.
    installer::CopyOutcome copy_outcome = installer::CopyOutcome::Copied;
    std::function<void()> during_copy;
    std::vector<std::string> sections_copied;
    // Minus one means the copy step never ran, which a nesting of 0 could not tell apart from a
    // copy without the progress dialog.
    int nesting_during_copy = -1;
    std::string target_during_copy;
    // Stays empty until the group step is called, so a call with a null window still differs from
    // no call.
    std::optional<WindowHandle> group_parent;
    int groups_made = 0;

    // The lambdas hold a pointer to this object, so it must stay in place for as long as the
    // returned steps are used. Steps not set here keep their defaults.
    installer::InstallerSteps steps()
    {
        installer::InstallerSteps steps;
        steps.install_files = [this](std::string_view section) {
            // Copies the characters, since a view need not outlive the call.
            sections_copied.emplace_back(section);
            nesting_during_copy = installer::progress_nesting();
            target_during_copy = install_directories().target_directory;
            if (during_copy)
                during_copy();
            return copy_outcome;
        };
        steps.create_program_group = [this](WindowHandle parent) {
            group_parent = parent;
            ++groups_made;
        };
        return steps;
    }
};

class InstallerFlow : public InstallerFixture {
protected:
    // Points PATH at the scratch root, so that a script on the machine's own PATH cannot be found
    // in place of the test's. The base runs first, and the old value is copied because setenv may
    // invalidate the pointer from getenv.
    void SetUp() override
    {
        InstallerFixture::SetUp();
        const char* path = std::getenv("PATH");
        saved_path = path ? path : "";
        setenv("PATH", drive.root().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", saved_path.c_str(), 1);
        InstallerFixture::TearDown();
    }

    // Puts the script on the drive for the run to find and load, whereas use_script hands the text
    // over in memory.
    void write_script(const char* utf8_text) const { ScratchDrive::write(drive.root() / "vorlex20.inf", ansi(utf8_text)); }

    // The answer runs inside run_installer, so whatever it captures by reference must live until
    // that returns.
    void expect_start_dialog(std::function<void(UiHarness&, WindowHandle)> answer)
    {
        harness.expect_dialog(start::template_number, std::move(answer));
    }
    void expect_start_dialog_ok()
    {
        expect_start_dialog([](UiHarness& h, WindowHandle dialog) { h.click(dialog, id_ok); });
    }

    // Sets what the drive reports, not what it holds. It may be called again in mid-run, and the
    // fixture's TearDown clears it.
    static void free_space(std::uint64_t bytes)
    {
        platform::faults::Plan plan;
        plan.reported_free_space = bytes;
        platform::faults::install(plan);
    }

    std::string saved_path;
    FakeSteps fake;
};

}

// The undisturbed run: start dialog, copy, group, final message. The group must be made once, with
// the installer's window as its parent.
TEST_F(InstallerFlow, CompletesWithTheCopyTheGroupAndTheFinalMessage)
{
    write_script(script);
    expect_start_dialog_ok();
    std::string text;
    std::string caption;
    expect_message_box(id_ok, &text, &caption);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_installed);
    EXPECT_EQ(fake.sections_copied, std::vector<std::string>{ "Install" });
    EXPECT_EQ(fake.nesting_during_copy, 1) << "the progress dialog is open while files are copied";
    EXPECT_EQ(fake.target_during_copy, "C:\\VORLEX");
    EXPECT_EQ(fake.groups_made, 1);
    ASSERT_TRUE(fake.group_parent.has_value());
    EXPECT_EQ(*fake.group_parent, installer::installer_window());
    EXPECT_EQ(text, "Vorlex 2.0 Installation vollst\xE4ndig.");
    EXPECT_EQ(caption, "Vorlex Installation");
    EXPECT_EQ(install_directories().source_directory, "C:\\") << "the current directory at start-up";
    expect_no_failures();
}

TEST_F(InstallerFlow, CancelledAtTheStartDialogEndsWithoutCopying)
{
    write_script(script);
    expect_start_dialog([](UiHarness& h, WindowHandle dialog) { h.click(dialog, id_cancel); });
    // Cancel alone does not end the run; a message box follows, and Yes confirms it.
    expect_message_box(id_yes);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_cancelled);
    EXPECT_TRUE(fake.sections_copied.empty());
    EXPECT_EQ(fake.groups_made, 0);
    EXPECT_FALSE(installer::installer_window()) << "the installer window is gone";
    expect_no_failures();
}

TEST_F(InstallerFlow, NotEnoughSpaceWarnsAndProposesTheScriptsDirectoryAgain)
{
    write_script(script);
    // One byte below the script's min of 8000000.
    free_space(7999999);
    expect_start_dialog([](UiHarness& h, WindowHandle dialog) {
        set_dlg_item_text(dialog, start::target_directory, "C:\\ANDERS");
        h.click(dialog, id_ok);
    });
    std::string warning;
    std::string caption;
    expect_message_box(id_ok, &warning, &caption);
    std::string proposed_again;
    // The second start dialog shows C:\VORLEX from the script, not the C:\ANDERS typed before.
    // Space is raised before OK is pressed, because the check follows the click; exactly 8000000
    // is enough.
    expect_start_dialog([&](UiHarness& h, WindowHandle dialog) {
        proposed_again = h.text(dialog, start::target_directory);
        free_space(8000000);
        h.click(dialog, id_ok);
    });
    expect_message_box(id_ok);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_installed);
    EXPECT_EQ(warning, "Zu wenig Platz auf ausgew\xE4hlten Laufwerk.");
    EXPECT_EQ(caption, "Installationsfehler");
    EXPECT_EQ(proposed_again, "C:\\VORLEX");
    EXPECT_EQ(fake.sections_copied.size(), 1u) << "copied once there was room";
    expect_no_failures();
}

TEST_F(InstallerFlow, FailedCopyEndsSilentlyWithoutTheGroup)
{
    write_script(script);
    fake.copy_outcome = installer::CopyOutcome::Failed;
    expect_start_dialog_ok();
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_failed);
    EXPECT_EQ(fake.sections_copied.size(), 1u);
    EXPECT_EQ(fake.groups_made, 0);
    EXPECT_EQ(harness.dialogs_seen(), std::vector<int>{ start::template_number }) << "no further message";
    expect_no_failures();
}

TEST_F(InstallerFlow, F3ConfirmedDuringTheCopyEndsTheInstallation)
{
    write_script(script);
    // The key is queued and pumped within the copy step, as a running copy would do. Once the
    // message box is answered with Yes the pump returns false, and the outcome becomes EndedByUser
    // just before the step returns it. That gives exit_cancelled, where a failed copy gives
    // exit_failed.
    fake.during_copy = [this] {
        harness.queue_key(key::f3);
        fake.copy_outcome = installer::pump_pending_messages() ? installer::CopyOutcome::Copied
                                                               : installer::CopyOutcome::EndedByUser;
    };
    expect_start_dialog_ok();
    expect_message_box(id_yes);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_cancelled);
    EXPECT_EQ(fake.groups_made, 0);
    EXPECT_FALSE(installer::progress_window());
    expect_no_failures();
}

// No script is written, so the run stops before the start dialog. The caption is still the usual
// title, although no script supplied one.
TEST_F(InstallerFlow, MissingScriptIsReported)
{
    std::string text;
    std::string caption;
    expect_message_box(id_ok, &text, &caption);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_failed);
    EXPECT_EQ(text, "Kann die Datei VORLEX20.INF nicht finden; Stellen Sie sicher', da\xDF sich diese Datei im Path "
                    "befindet !");
    EXPECT_EQ(caption, "Vorlex Installation");
    EXPECT_EQ(harness.dialogs_seen(), std::vector<int>{ message_box_template_number });
    expect_no_failures();
}

TEST_F(InstallerFlow, ScriptThatCannotBeLoadedIsReported)
{
    // The file is found but its 70000 bytes cannot be loaded, so the message is about memory and
    // not about a missing file.
    write_script(std::string(70000, ';').c_str());
    std::string text;
    expect_message_box(id_ok, &text);
    EXPECT_EQ(installer::run_installer(fake.steps()), installer::exit_failed);
    // The literal is split after \xDF because the following "e" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(text, "Zu wenig Speicher f\xFCr die Installation. Schlie\xDF" "en Sie einige Windows Programme und "
                    "versuchen Sie es nochmal !");
    expect_no_failures();
}

TEST_F(InstallerFlow, ProgramManagerClientThatCannotBeMadeEndsSilently)
{
    write_script(script);
    installer::InstallerSteps steps = fake.steps();
    // Starts false, so the later check also proves that the step was called. No dialog is seen, so
    // the step comes before the start dialog.
    bool asked_as_first = false;
    steps.prepare_program_manager_client = [&](bool first) {
        asked_as_first = first;
        return false;
    };
    EXPECT_EQ(installer::run_installer(steps), installer::exit_failed);
    EXPECT_TRUE(asked_as_first);
    EXPECT_TRUE(harness.dialogs_seen().empty());
}

TEST_F(InstallerFlow, FreeSpaceTest)
{
    struct Case {
        const char* script;
        const char* target;
        std::uint64_t free;
        bool sufficient;
    };
    // The large rows catch sums cut to 32 bits. Both 10 GiB and 6 GiB leave 2147483648 in the low
    // 32 bits, which is negative when signed, so a truncated value would fall short of 8000000.
    // Likewise 3000000000 lies above the signed limit of 2147483647.
    const Case cases[] = {
        { script, "C:\\VORLEX", 8000000, true },
        { script, "C:\\VORLEX", 7999999, false },
        { script, "c:\\VORLEX", 8000000, true },               // a small letter names the same drive
        { script, "VORLEX", 100000000, false },               // no drive letter: the drive cannot be asked
        { script, "D:\\VORLEX", 100000000, false },           // a drive that does not exist
        { "[Daten]\nDir=C:\\X\n", "C:\\VORLEX", 0, true },   // nothing asked for
        { script, "C:\\VORLEX", 10ull << 30, true },          // more than 32 bits of free bytes
        { script, "C:\\VORLEX", 6ull << 30, true },
        { "[Platz]\nmin=3000000000\n", "C:\\VORLEX", 2900000000, false },   // past 31 bits on both sides
        { "[Platz]\nmin=3000000000\n", "C:\\VORLEX", 3000000000, true },
    };
    for (const Case& c : cases) {
        // Drops the previous row's script, so that the row without a [Platz] section cannot see an
        // earlier min.
        installer::unload_scripts();
        use_script(c.script);
        install_directories().target_directory = c.target;
        free_space(c.free);
        EXPECT_EQ(installer::space_is_sufficient(), c.sufficient) << c.target << " " << c.free;
    }
}

namespace {

// The distribution "disk" is drive C:'s root, where the installer starts.
const char* const copy_script = "[Daten]\n"
                                "Dir=C:\\VORLEX\n"
                                "[Disketten]\n"
                                "1=.,\"Programmdiskette\"\n"
                                "[Install]\n"
                                "#Programm,0:\n"
                                "[Programm]\n"
                                "1:EINS.TXT,\"Eins\"\n"
                                "1:FEHLT.TXT,\"Fehlt\"\n"
                                "1:ZWEI.DAT,\"Zwei\"\n";

// Keeps the drive, PATH and dialog helpers of InstallerFlow but uses its own steps instead of the
// fake ones.
class InstallerCopy : public InstallerFlow {
protected:
    void SetUp() override
    {
        InstallerFlow::SetUp();
        // FEHLT.TXT is listed in the script but deliberately not written here; each test decides
        // whether it exists.
        ScratchDrive::write(drive.root() / "EINS.TXT", "erste Datei\r\n");
        ScratchDrive::write(drive.root() / "ZWEI.DAT", std::string(70000, '\x5A'));
        steps.install_files = installer::install_files_through_dialogs;
        steps.create_program_group = [](WindowHandle) {};
    }

    // Must match Dir in copy_script, with drive C: being the scratch root.
    std::filesystem::path target() const { return drive.root() / "VORLEX"; }

    installer::InstallerSteps steps;
};

}

TEST_F(InstallerCopy, CopiesTheListedFilesIntoTheTarget)
{
    write_script(copy_script);
    ScratchDrive::write(drive.root() / "FEHLT.TXT", "doch da");
    expect_start_dialog_ok();
    std::optional<installer::ProgressBarState> bar_at_the_end;
    // The bar is read while the final message is up, since it can only be asked while the progress
    // window exists. Without that window the optional stays empty and the test fails.
    harness.expect_dialog(message_box_template_number, [&](UiHarness& h, WindowHandle box) {
        if (WindowHandle progress = installer::progress_window())
            bar_at_the_end = installer::progress_bar_state(get_dlg_item(progress, installer::progress_dialog_id::bar));
        h.click(box, id_ok);
    });
    EXPECT_EQ(installer::run_installer(steps), installer::exit_installed);
    EXPECT_EQ(ScratchDrive::names_in(target()), (std::vector<std::string>{ "EINS.TXT", "FEHLT.TXT", "ZWEI.DAT" }));
    EXPECT_EQ(ScratchDrive::read(target() / "EINS.TXT"), "erste Datei\r\n");
    EXPECT_EQ(ScratchDrive::read(target() / "ZWEI.DAT"), std::string(70000, '\x5A')) << "more than one buffer";
    ASSERT_TRUE(bar_at_the_end.has_value());
    // One step for each listed file: three files, three steps.
    EXPECT_EQ(bar_at_the_end->range, 3);
    EXPECT_EQ(bar_at_the_end->position, 3);
    expect_no_failures();
}

// EINS.TXT is copied, then FEHLT.TXT is not found and the disk prompt appears. Cancelling it leads
// to the copy error dialog, and Abort there ends the run before ZWEI.DAT, which is listed last.
TEST_F(InstallerCopy, MissingFileAbortedAtTheCopyErrorEndsTheInstallation)
{
    write_script(copy_script);
    expect_start_dialog_ok();
    harness.expect_dialog(installer::disk_dialog_id::template_number,
                          [](UiHarness& h, WindowHandle dialog) { h.click(dialog, id_cancel); });
    std::string error_text;
    harness.expect_dialog(installer::copy_error_id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        error_text = h.text(dialog, installer::copy_error_id::text);
        h.click(dialog, id_abort);
    });
    EXPECT_EQ(installer::run_installer(steps), installer::exit_failed);
    EXPECT_NE(error_text.find("FEHLT.TXT"), std::string::npos) << error_text;
    EXPECT_EQ(ScratchDrive::names_in(target()), std::vector<std::string>{ "EINS.TXT" })
        << "nothing of the missing file, and the files after it are not copied";
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int>{ start::template_number, installer::disk_dialog_id::template_number,
                                                         installer::copy_error_id::template_number }))
        << "no completion message";
    expect_no_failures();
}
