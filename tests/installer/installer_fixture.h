#pragma once

#include "installer/install_directories.h"
#include "installer/installer_window.h"
#include "installer/progress_bar.h"
#include "installer/progress_dialog.h"
#include "installer/script_loading.h"
#include "installer/static_text.h"
#include "platform/files/file_faults.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"
#include "resources/install/install_resources.h"
#include "tests/installer/script_text.h"
#include "tests/support/scratch_drive.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace installer_test {

using namespace platform::ui;
using platform::ui::testing::UiHarness;

inline std::string ansi(const char* utf8)
{
    return platform::utf8_to_ansi(utf8).value_or("");
}

// A scratch drive C:, the installer's templates and icons, no script loaded,
// and a harness that answers the dialogs. `make_windows` registers the
// installer's classes and makes its window, as the start-up does.
class InstallerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto errors = resources::install::load_dialog_templates();
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(resources::install::register_icons());
        installer::reset_progress_dialog();
    }

    void TearDown() override
    {
        platform::faults::clear();
        installer::reset_progress_dialog();
        installer::unload_scripts();
        installer::install_directories() = {};
    }

    void make_windows()
    {
        ASSERT_TRUE(installer::register_installer_window_class());
        ASSERT_TRUE(installer::register_static_text_class());
        ASSERT_TRUE(installer::register_progress_bar_class());
        installer::choose_progress_bar_colours(false);
        ASSERT_TRUE(installer::create_installer_window());
    }

    // The setup script every lookup reads (Windows text given in UTF-8).
    static void use_script(const char* utf8_text)
    {
        installer::keep_script(compiled(ansi(utf8_text)));
    }

    // The next message box: notes its text and caption, then presses the button.
    void expect_message_box(int button, std::string* text = nullptr, std::string* caption = nullptr)
    {
        harness.expect_dialog(message_box_template_number, [=](UiHarness& h, WindowHandle box) {
            if (text)
                *text = h.text(box, message_box_text_id);
            if (caption)
                *caption = get_window_text(box);
            h.click(box, button);
        });
    }

    void expect_no_failures() const
    {
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }

    ScratchDrive drive;
    UiHarness harness;
};

}
