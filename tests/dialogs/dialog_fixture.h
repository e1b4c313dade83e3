/*
 * Supplies the common base for tests that drive real dialogs without a user. A test registers a
 * handler with the harness for a template it expects, then opens the dialog, and the handler reads
 * the controls and closes it. SetUp and TearDown reset process-wide state on both sides of a test,
 * so a derived fixture that overrides them has to call the base versions too.
 */
#pragma once

#include "platform/files/drives.h"
#include "platform/files/file_faults.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/dialogs.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/pictures.h"
#include "shell/message_dialogs.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/settings.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dialog_test {

using namespace platform::ui;
using platform::ui::testing::UiHarness;

inline std::string ansi(const char* utf8)
{
    // Text that cannot be converted becomes an empty string, so a comparison with real dialog text
    // then fails.
    return platform::utf8_to_ansi(utf8).value_or("");
}

// A scratch drive C: (fixed, current, at its root), a fresh operation state,
// the program's templates and pictures, the desktop's message dialogs, and a
// harness that answers the dialogs.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlex-dialog-XXXXXX").string();
        // mkdtemp fills in the X characters inside the buffer, hence the writable std::string.
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "c");
        setenv("VORLEX_WINDIR", (root / "win").c_str(), 1);
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed } });
        state::reset_operation_state();
        state::settings() = state::Settings {};
        state::set_message_text({});

        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(resources::register_vorlex20_pictures());
        state::set_message_dialogs(&messages);
    }

    void TearDown() override
    {
        // The state holds a pointer to a member of this fixture, so it is withdrawn before the
        // fixture is destroyed.
        state::set_message_dialogs(nullptr);
        platform::faults::clear();
        state::reset_operation_state();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        unsetenv("VORLEX_WINDIR");
    }

    std::filesystem::path host(const std::string& relative) const { return root / "c" / relative; }

    void write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::create_directories(host(relative).parent_path());
        // The unnamed stream is closed at the end of the statement, so the content is written
        // before a dialog opens the file.
        std::ofstream(host(relative), std::ios::binary) << content;
    }
    static std::string read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The information dialog of a message: expects it, notes its text and closes it.
    void expect_message(std::string* shown)
    {
        harness.expect_dialog(shell::message_dialog::information_template, [shown](UiHarness& h, WindowHandle dialog) {
            if (shown)
                *shown = h.text(dialog, shell::message_dialog::information_text);
            h.click(dialog, shell::message_dialog::ok_button);
        });
    }

    void expect_no_failures() const
    {
        // front() is evaluated only when the check has failed, when the list is known to hold an
        // entry.
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }

    std::filesystem::path root;
    shell::DesktopMessageDialogs messages;
    UiHarness harness;
};

}
