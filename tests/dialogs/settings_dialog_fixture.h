/*
 * Gives tests of the settings dialogs a scratch Windows directory and known global state, and
 * helpers to write and read back the settings file there. A test may call write_settings first,
 * then queues its answers on the harness, opens a dialog and checks the result with stored,
 * file_text or mode_of. Settings, passwords and the message dialog pointer belong to the whole
 * process, so they are reset both before and after each test.
 */
#pragma once

#include "dialogs/default_password.h"
#include "platform/files/drives.h"
#include "platform/settings_files/profile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "shell/message_dialogs.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/settings.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace settings_dialog_test {

using namespace platform::ui;
using platform::ui::testing::UiHarness;

// A scratch Windows directory and drive C:, the program's templates, the
// settings and passwords of a fresh run, and the desktop's message dialogs,
// which the harness answers.
class SettingsDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorlex-settings-dialog-XXXXXX";
        root = mkdtemp(pattern);
        // Only the drive's directory is created. The Windows directory does not exist until
        // write_settings or the tested code makes it, so a test can also start without one.
        std::filesystem::create_directories(root / "c");
        setenv("VORLEX_WINDIR", (root / "win").c_str(), 1);
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed } });
        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        ASSERT_TRUE(errors.empty()) << errors.front();
        state::settings() = state::Settings {};
        state::reset_operation_state();
        dialogs::user_password().clear();
        dialogs::stored_user_password().clear();
        state::set_message_dialogs(&message_dialogs);
    }

    void TearDown() override
    {
        // Uninstalled first, because message_dialogs is a member and dies with the fixture; the
        // global pointer must not outlast it.
        state::set_message_dialogs(nullptr);
        state::settings() = state::Settings {};
        state::reset_operation_state();
        dialogs::user_password().clear();
        dialogs::stored_user_password().clear();
        std::filesystem::remove_all(root);
        unsetenv("VORLEX_WINDIR");
    }

    std::filesystem::path windows_file(const std::string& name) const { return root / "win" / name; }

    // Replaces the whole file, so keys from an earlier call are gone. The file is closed when the
    // statement ends and can be read right away.
    void write_settings(const std::string& text) const
    {
        std::filesystem::create_directories(root / "win");
        std::ofstream(windows_file("VORLEX20.INI")) << text;
    }
    std::string file_text(const std::string& name) const
    {
        std::ifstream in(windows_file(name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    unsigned mode_of(const std::string& name) const
    {
        struct stat status {};
        // The mask drops the file type and keeps the permission and special bits: 0100600 becomes
        // 0600. A result of 0 also stands for a file that cannot be queried.
        return ::stat(windows_file(name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }
    std::string stored(const std::string& key) const
    {
        // The default "(none)" lets a test tell a missing key from one stored with an empty value.
        return platform::get_private_profile_string("VORLEX20", key, "(none)", "VORLEX20.INI");
    }

    // Within an answer: the information dialog comes next; its text is noted and it is closed.
    void expect_information(std::vector<std::string>& shown)
    {
        harness.expect_dialog(shell::message_dialog::information_template, [&shown](UiHarness& h, WindowHandle box) {
            // The text is read before the click, because the click closes the box.
            shown.push_back(h.text(box, shell::message_dialog::information_text));
            h.click(box, shell::message_dialog::ok_button);
        });
    }

    void expect_no_failures() const
    {
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }

    std::filesystem::path root;
    shell::DesktopMessageDialogs message_dialogs;
    UiHarness harness;
};

}
