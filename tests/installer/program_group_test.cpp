/*
 * Runs the creation of the Program Manager group against a test DDE server and compares the exact
 * command texts that reach it. A script is loaded first, then the server window is made, and
 * create_program_group talks to it through the installer's DDE client window, which has to exist
 * by then. The conversation record, the progress dialog and the counts of global atoms and blocks
 * outlive a single call, so the fixtures reset the client around every test and most tests check
 * what is left. Further cases cover a server that is absent, silent or ends the conversation, and
 * one test runs the installation as a whole.
 */
#include "installer/dde_client.h"
#include "installer/group_commands.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_flow.h"
#include "installer/program_group.h"
#include "platform/settings_files/profile.h"
#include "platform/ui/atoms.h"
#include "platform/ui/global_memory.h"
#include "platform/ui/program_manager_window.h"
#include "tests/installer/installer_fixture.h"
#include "tests/installer/test_dde_server.h"
#include "tests/support/scratch_desktop.h"

#include <functional>

using namespace installer_test;
using installer::install_directories;
using Texts = std::vector<std::string>;

namespace {

// The installer's windows with the DDE client made as at start-up, a target
// directory, and waits short enough for tests that let them run out.
class ProgramGroup : public InstallerFixture {
protected:
    // The client is dropped and made afresh so that no conversation of an earlier test carries
    // over. The progress dialog is opened last and stays open, so a test starts at nesting level 1
    // and the group step raises it to 2.
    void SetUp() override
    {
        InstallerFixture::SetUp();
        make_windows();
        installer::reset_dde_client();
        ASSERT_TRUE(installer::prepare_program_manager_client(true));
        // This is an upper bound, not a delay: an acknowledgement ends a wait early. The test with
        // a silent server lowers it to 20 ms, because there the waits do run out.
        installer::set_dde_wait_limit(std::chrono::milliseconds(5000));
        install_directories().target_directory = "C:\\VORLEX";
        installer::open_progress(installer::installer_window());
    }
    void TearDown() override
    {
        installer::reset_dde_client();
        InstallerFixture::TearDown();
    }

    // Nothing of the conversation is left behind: atoms, command blocks, the progress dialog's extra level.
    static void expect_everything_returned()
    {
        EXPECT_EQ(global_atom_count(), 0u);
        EXPECT_EQ(global_block_count(), 0u);
        // The level that remains is the one SetUp opened. A 2 here would mean an open without its
        // close, a 0 one close too many.
        EXPECT_EQ(installer::progress_nesting(), 1);
        EXPECT_FALSE(installer::conversation().progman_window);
    }
};

}

TEST_F(ProgramGroup, GroupIsDeletedAndCreatedThenItsItemsGetTheInstalledNames)
{
    // The first item has a program, an icon and an icon number, the second only a title and a
    // program. Both program and icon lose the directory given in the script and get the target
    // directory: A:\ICONS\VORLEX.ICO becomes C:\VORLEX\VORLEX.ICO. A missing icon leaves its place
    // empty and a missing number becomes 0, hence ",,0)".
    use_script("[Gruppe]\n"
               "Vorlex\n"
               "[Vorlex]\n"
               "\"Vorlex f\xC3\xBCr Windows\",VORLEX\\VORLEX20.EXE,A:\\ICONS\\VORLEX.ICO,3\n"
               "Vorlex,VORLEX\\VORLEX20.EXE\n");
    TestDdeServer server;
    installer::create_program_group(installer::installer_window());

    // The group is deleted before it is created, so items of an earlier installation do not stay
    // in it. The show comes after the items and the closing command is last, since it ends the
    // server's part.
    EXPECT_EQ(server.command_texts(),
              (Texts{"[deletegroup(Vorlex)]", "[creategroup(Vorlex)]",
                     ansi("[additem(C:\\VORLEX\\VORLEX20.EXE,\"Vorlex f\xC3\xBCr Windows\",C:\\VORLEX\\VORLEX.ICO,3)]"),
                     "[additem(C:\\VORLEX\\VORLEX20.EXE,\"Vorlex\",,0)]", "[showgroup(Vorlex,2)]",
                     "[exitprogman(1)]"}));
    EXPECT_EQ(server.initiates, 1) << "one conversation for everything";
    // Asserted, not just expected, because the lines below index into the vector and would read
    // past its end if commands were missing.
    ASSERT_EQ(server.commands.size(), 6u);
    EXPECT_EQ(server.commands[0].progress_nesting, 2) << "the progress dialog is opened once more";
    EXPECT_EQ(server.commands[0].line_1, "Erstellung der Programm Manager Gruppe ...");
    EXPECT_EQ(server.commands[0].line_2, "Vorlex");
    EXPECT_EQ(server.commands[3].line_3, "Vorlex");
    EXPECT_EQ(server.enabled_states, (std::vector<bool>{false, true}))
        << "Program Manager is disabled during the conversation and enabled again before the close";
    expect_everything_returned();
}

// Groups are deleted, created and filled in script order; the shows and the single final create
// follow after the last group. In the first case Vorlex has no second field and is shown, while
// Tools and Spiele have one, and only Tools is created again.
TEST_F(ProgramGroup, ShowAndFinalCreateFollowTheSecondFieldOfEachGroup)
{
    struct Case {
        const char* script;
        Texts commands;
    };
    const Case cases[] = {
        // Field 2 absent: shown. Present: created once more, only the first such group. No item section: no items.
        {"[Gruppe]\nVorlex\nTools,1\nSpiele,1\n[Vorlex]\nVorlex,VORLEX20.EXE\n",
         {"[deletegroup(Vorlex)]", "[creategroup(Vorlex)]", "[additem(C:\\VORLEX\\VORLEX20.EXE,\"Vorlex\",,0)]",
          "[deletegroup(Tools)]", "[creategroup(Tools)]", "[deletegroup(Spiele)]", "[creategroup(Spiele)]",
          "[showgroup(Vorlex,2)]", "[creategroup(Tools)]", "[exitprogman(1)]"}},
        // An empty field 2 counts as absent for the show and as present for the final create.
        {"[Gruppe]\nVorlex,\n",
         {"[deletegroup(Vorlex)]", "[creategroup(Vorlex)]", "[showgroup(Vorlex,2)]", "[creategroup(Vorlex)]",
          "[exitprogman(1)]"}},
    };
    for (const Case& c : cases) {
        // The first script loaded stays the default, so the script of the previous case has to go
        // before the next one can take effect.
        installer::unload_scripts();
        use_script(c.script);
        // A new server for each case starts with an empty list of commands, which allows comparing
        // the whole list.
        TestDdeServer server;
        installer::create_program_group(installer::installer_window());
        EXPECT_EQ(server.command_texts(), c.commands) << c.script;
        expect_everything_returned();
    }
}

TEST_F(ProgramGroup, CommandsThatWouldNotFitTheirBuffersAreLeftOutWhole)
{
    // A group name fits its commands up to 112 characters; an item command up to 199.
    std::string fitting_group(112, 'G');
    // "[creategroup(" takes 13 characters and ")]" 2, so 112 characters of name make a command of
    // 127. The show command has the same 15 characters around the name, split 11 and 4, and so the
    // same limit.
    std::string long_group(113, 'L');
    std::string title(100, 'T');
    std::string fitting_program = std::string(68, 'P') + ".EXE";   // 72 characters
    std::string long_program = std::string(69, 'P') + ".EXE";
    // The group with the long name comes first and has an item of its own. Its absence from the
    // result shows that the whole group is skipped with its items, and that the next group is
    // still handled.
    use_script(("[Gruppe]\n" + long_group + "\n" + fitting_group + "\n[" + long_group + "]\nX,X.EXE\n[" + fitting_group
                + "]\n" + title + "," + long_program + "\n" + title + "," + fitting_program + "\n")
                   .c_str());
    TestDdeServer server;
    installer::create_program_group(installer::installer_window());

    // The length adds up as 9 for "[additem(", 10 for the target directory with its backslash, 72
    // for the program, 2 for the comma and quote, 100 for the title and 6 for the rest: 199. One
    // more character in the program name drops that item alone.
    std::string item = "[additem(C:\\VORLEX\\" + fitting_program + ",\"" + title + "\",,0)]";
    ASSERT_EQ(item.size(), 199u);
    EXPECT_EQ(server.command_texts(),
              (Texts{"[deletegroup(" + fitting_group + ")]", "[creategroup(" + fitting_group + ")]", item,
                     "[showgroup(" + fitting_group + ",2)]", "[exitprogman(1)]"}));
    EXPECT_EQ(installer::create_group_command(fitting_group)->size(), 127u);
    // With 113 characters the command would have 128, and the builder returns no command instead
    // of a shortened one, which would name a different group.
    EXPECT_FALSE(installer::show_group_command(long_group));
    expect_everything_returned();
}

TEST_F(ProgramGroup, PlacementIsWrittenAlsoWithoutGroupsAndThenNothingIsSent)
{
    // The left and top edges are a tenth of the screen, rounded down. The right edge is the width
    // less the left edge, the bottom the height less twice the top: 1366 gives 136 and 1366 - 136
    // = 1230, 768 gives 76 and 768 - 152 = 616.
    EXPECT_EQ(installer::progman_placement(640, 480), "64 48 576 384 1");
    EXPECT_EQ(installer::progman_placement(1366, 768), "136 76 1230 616 1");

    // This script has no [Gruppe] section. The placement is written nonetheless, so it must not
    // depend on finding a group.
    use_script("[Daten]\nDir=C:\\VORLEX\n");
    TestDdeServer server;
    installer::create_program_group(installer::installer_window());
    std::string expected = installer::progman_placement(get_system_metrics(SystemMetric::ScreenWidth),
                                                        get_system_metrics(SystemMetric::ScreenHeight));
    EXPECT_EQ(platform::get_private_profile_string("Settings", "Window", "", "progman.ini"), expected);
    EXPECT_EQ(server.initiates, 0);
    EXPECT_EQ(installer::progress_nesting(), 1) << "no extra level opened";
}

TEST_F(ProgramGroup, WithoutAnyServerTheStandInIsStartedAndAskedAgain)
{
    ScratchDesktop desktop(drive.outside());
    use_script("[Gruppe]\nVorlex\n[Vorlex]\nVorlex,VORLEX20.EXE\n");
    // A bystander that serves nothing sees both initiates; by the second the stand-in runs.
    std::vector<WindowHandle> stand_in_at_initiate;
    register_class({"Bystander", [&](WindowHandle window, MessageId id, WordParam word, LongParam l) {
                        if (id == MessageId::DdeInitiate)
                            stand_in_at_initiate.push_back(program_manager_window());
                        return default_window_procedure(window, id, word, l);
                    }});
    CreateParameters parameters;
    parameters.class_name = "Bystander";
    WindowHandle bystander = create_window(parameters);

    installer::create_program_group(installer::installer_window());
    ASSERT_EQ(stand_in_at_initiate.size(), 2u);
    EXPECT_FALSE(stand_in_at_initiate[0]);
    EXPECT_TRUE(stand_in_at_initiate[1]);
    EXPECT_FALSE(is_window(stand_in_at_initiate[1])) << "the stand-in went away at the closing command";
    expect_everything_returned();
    // The window procedure refers to the local vector, so the window is destroyed while that
    // vector still exists.
    destroy_window(bystander);
}

// A wait that runs out does not break off the sequence: the server still receives the same
// commands in the same order as one that acknowledges them.
TEST_F(ProgramGroup, ServerThatNeverAnswersCostsOneWaitPerCommandAndInputStaysQueued)
{
    installer::set_dde_wait_limit(std::chrono::milliseconds(20));
    use_script("[Gruppe]\nVorlex\n[Vorlex]\nVorlex,VORLEX20.EXE\n");
    TestDdeServer server;
    server.acknowledges = false;
    // Queued before the step begins, so a wait that took messages of every kind would remove the
    // key and start the question about cancelling in the middle of the conversation.
    harness.queue_key(key::f3);

    EXPECT_EQ(installer::dde_execute(server.window, "[creategroup(Probe)]"), 0u) << "the wait ran out";
    installer::create_program_group(installer::installer_window());
    EXPECT_EQ(server.command_texts(),
              (Texts{"[creategroup(Probe)]", "[deletegroup(Vorlex)]", "[creategroup(Vorlex)]",
                     "[additem(C:\\VORLEX\\VORLEX20.EXE,\"Vorlex\",,0)]", "[showgroup(Vorlex,2)]",
                     "[exitprogman(1)]"}));
    expect_everything_returned();
    Message message;
    // The filter admits only key-down messages and Keep leaves the message queued, so the check
    // does not disturb what it looks at.
    ASSERT_TRUE(peek_message(message, MessageFilter{{}, MessageId::KeyDown, MessageId::KeyDown}, Peek::Keep));
    EXPECT_EQ(message.word_parameter, static_cast<WordParam>(key::f3)) << "F3 waits until the step has ended";
}

TEST_F(ProgramGroup, AcknowledgementsAnswerTheExecuteAndATerminateIsAnswered)
{
    TestDdeServer server;
    WindowHandle client = installer::dde_client_window();
    ASSERT_EQ(installer::dde_initiate("PROGMAN", "PROGMAN"), server.window);
    EXPECT_EQ(global_atom_count(), 0u) << "the client deletes its atoms and the server's";
    // 0x8000 is the positive acknowledgement bit of a DDE status word. A result of 0 stands for no
    // acknowledgement, here because there is no server window and in the silent server's test
    // because the wait ran out.
    EXPECT_EQ(installer::dde_execute(server.window, "[creategroup(Vorlex)]"), 0x8000u);
    EXPECT_EQ(installer::dde_execute(WindowHandle{}, "[creategroup(Vorlex)]"), 0u);

    server.terminates_on_execute = true;
    EXPECT_EQ(installer::dde_execute(server.window, "[creategroup(Tools)]"), 0x8000u)
        << "a terminate does not end the wait";
    // The terminate has cleared the stored reply, although the execute itself still reported
    // success.
    EXPECT_FALSE(installer::conversation().initiate_reply);
    Message message;
    // The client's own terminate is still in the queue when the execute returns, so it has to be
    // dispatched before the server can record it.
    while (peek_message(message, dde_messages))
        dispatch_message(message);
    EXPECT_EQ(server.terminates_from, std::vector<WindowHandle>{client});
    EXPECT_EQ(global_block_count(), 0u);
}

// The whole installation, from its start-up, which makes the DDE client.
class ProgramGroupInstallation : public InstallerFixture {
protected:
    // Unlike the other fixture this one does not prepare the client: run_installer does so through
    // its step, and the class check at the end of the test relies on that.
    void SetUp() override
    {
        InstallerFixture::SetUp();
        installer::reset_dde_client();
    }
    void TearDown() override
    {
        installer::reset_dde_client();
        InstallerFixture::TearDown();
    }
};

TEST_F(ProgramGroupInstallation, MakesTheGroupBetweenTheCopyAndTheFinalMessage)
{
    ScratchDrive::write(drive.root() / "vorlex20.inf",
                        "[Daten]\nDir=C:\\VORLEX\n[Gruppe]\nVorlex\n[Vorlex]\nVorlex,VORLEX\\VORLEX20.EXE\n");
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer from getenv. The null check
    // is needed since a string cannot be built from a null pointer.
    std::string saved_path = path ? path : "";
    // With the drive's root on PATH, the search for the script finds the file just written there.
    setenv("PATH", drive.root().c_str(), 1);

    TestDdeServer server;
    installer::InstallerSteps steps;
    // The copy is replaced by a result of success, so the run goes on to the group step without
    // any files; the group and client steps are the real ones.
    steps.install_files = [](std::string_view) { return installer::CopyOutcome::Copied; };
    steps.create_program_group = installer::create_program_group;
    steps.prepare_program_manager_client = installer::prepare_program_manager_client;
    harness.expect_dialog(installer::start_dialog_id::template_number,
                          [](UiHarness& h, WindowHandle dialog) { h.click(dialog, id_ok); });
    std::size_t commands_before_message = 0;
    harness.expect_dialog(message_box_template_number, [&](UiHarness& h, WindowHandle box) {
        commands_before_message = server.commands.size();
        h.click(box, id_ok);
    });
    EXPECT_EQ(installer::run_installer(steps), installer::exit_installed);
    setenv("PATH", saved_path.c_str(), 1);
    // One group with one item makes five commands: delete, create, additem, show and exit. The
    // same count at the final message and after the run shows that none was sent later.
    EXPECT_EQ(commands_before_message, 5u);
    EXPECT_EQ(server.commands.size(), 5u);
    EXPECT_TRUE(is_class_registered(installer::dde_client_class_name));
    expect_no_failures();
}

TEST_F(ProgramGroup, GroupsThatFindNoServerAreLeftOutAndEachTriesTheStartAgain)
{
    // Program Manager cannot be started: its window is refused.
    int starts = 0;
    register_class({std::string(program_manager_class_name), [&](WindowHandle window, MessageId id, WordParam w, LongParam l) {
                        if (id != MessageId::Create)
                            return default_window_procedure(window, id, w, l);
                        ++starts;
                        return MessageResult{-1};
                    }});
    use_script("[Gruppe]\nVorlex\nTools,1\n[Vorlex]\nVorlex,VORLEX20.EXE\n");
    installer::create_program_group(installer::installer_window());

    // A failed start is not remembered: Vorlex and Tools each cause one attempt.
    EXPECT_EQ(starts, 2) << "one start for each group";
    installer::ProgressBarState bar = installer::progress_bar_state(
        get_dlg_item(installer::progress_window(), installer::progress_dialog_id::bar));
    // The range is the number of groups in the script, and the position counts groups dealt with
    // whether or not they could be made.
    EXPECT_EQ(bar.range, 2);
    EXPECT_EQ(bar.position, 2) << "the bar advances for groups left out";
    expect_everything_returned();
}
