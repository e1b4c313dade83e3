#pragma once

#include "dialogs/decrypt_dialog.h"
#include "dialogs/gauge.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_engine_ui.h"
#include "engine/archive/archive_operation.h"
#include "engine/context/engine_context.h"
#include "platform/files/drives.h"
#include "platform/settings_files/profile.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/menus.h"
#include "resources/vorlex20/pictures.h"
#include "shell/dialog_openers.h"
#include "shell/main_dialog.h"
#include "shell/main_dialog_controls.h"
#include "shell/main_window.h"
#include "state/file_entry.h"
#include "state/list_line.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"
#include "tests/support/ui_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace main_window_test {

using namespace platform::ui;
using platform::ui::testing::UiHarness;
namespace id = shell::main_dialog_id;

// Comes back empty when the conversion yields no value, so callers need no error check.
inline std::string ansi(const char* utf8)
{
    return platform::utf8_to_ansi(utf8).value_or("");
}

// A scratch drive C: with the program's resources, settings and XDG folders
// of its own, the real progress dialog and stand-ins for the dialogs that the
// main dialog opens through its table.
class MainWindowFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vorlex-main-XXXXXX";
        root = mkdtemp(pattern);
        // "c" becomes drive C:; the other folders are the targets of the environment variables set
        // below.
        for (const char* folder : { "c", "win", "home", "data", "config", "cache" }) {
            std::filesystem::create_directories(root / folder);
        }
        setenv("VORLEX_WINDIR", (root / "win").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed } });
        // These objects live as long as the process, so anything left by an earlier test would
        // show up in the next window.
        state::reset_operation_state();
        state::free_selection_list();
        state::settings() = state::Settings {};
        shell::file_mask() = "*.*";
        auto& drives = engine::temp_drives();
        drives = engine::TempDrives {};
        drives.temp_drive = drives.spare_drive = 3;
        // 1 << 40 is 256 times 4 << 30, so even a file of 4 GiB stays well below the free space
        // reported here.
        drives.temp_drive_free = drives.spare_drive_free = drives.output_drive_free = 1ULL << 40;
        load_resources_once();
        ASSERT_TRUE(dialogs::register_gauge_class());
        // Registers the class by name only if the call above has not already made it known to the
        // window system.
        if (!is_class_registered(dialogs::gauge_class_name)) {
            ASSERT_TRUE(register_class({ std::string(dialogs::gauge_class_name), dialogs::GAUGEWNDPROC }));
        }
        // The engine keeps a bare pointer to a member of this fixture; TearDown must withdraw it
        // before the fixture is destroyed.
        engine::set_engine_ui(&engine_ui);
        install_stand_ins();
        // One minute, the same span that expect_progress_dialog grants a running operation.
        harness.patience_milliseconds = 60000;
    }

    // The window goes first, while the engine UI, the dialog table and the folders it may use
    // still exist. The scratch directory is removed last but for the environment.
    void TearDown() override
    {
        // A test may have closed or destroyed the window itself.
        if (is_window(shell::main_window()))
            destroy_window(shell::main_window());
        engine::set_engine_ui(nullptr);
        shell::dialog_openers() = shell::DialogOpeners {};
        state::reset_operation_state();
        state::free_selection_list();
        std::filesystem::remove_all(root);
        for (const char* variable : { "VORLEX_WINDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" })
            unsetenv(variable);
    }

    // The resources are shared by all tests of a process. The flag is set before loading, so a
    // failed load is reported by one test and not tried again by the next. Each loader returns its
    // list of errors, which has to be empty.
    static void load_resources_once()
    {
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        std::vector<std::string_view> templates(resources::vorlex20_dialog_texts().begin(),
                                                resources::vorlex20_dialog_texts().end());
        EXPECT_TRUE(load_dialog_templates(templates).empty());
        std::vector<std::string_view> menus(resources::vorlex20_menu_texts().begin(),
                                            resources::vorlex20_menu_texts().end());
        EXPECT_TRUE(load_menu_resources(menus).empty());
        std::vector<std::string_view> keys(resources::vorlex20_accelerator_texts().begin(),
                                           resources::vorlex20_accelerator_texts().end());
        EXPECT_TRUE(load_accelerator_resources(keys).empty());
        EXPECT_TRUE(resources::register_vorlex20_pictures());
    }

    // The output directory dialog's part: the chosen directory becomes current
    // and output_name its path (with the archive's name when encrypting).
    void install_stand_ins()
    {
        shell::DialogOpeners& openers = shell::dialog_openers();
        openers.output_directory = [this](WindowHandle) {
            ++output_directory_calls;
            // A nonzero result is handed back before anything changes: current directory and
            // output_name stay as they were.
            if (output_directory_result != 0)
                return output_directory_result;
            state::OperationState& state = state::operation_state();
            EXPECT_EQ(state::change_directory(output_directory), 0);
            // Adds the backslash only where it is missing: "C:\" stays, "C:\AUS" becomes
            // "C:\AUS\".
            std::string directory = output_directory.ends_with("\\") ? output_directory : output_directory + "\\";
            seen_input_is_archive = state.input_is_archive;
            // When encrypting, "C:\" and "PAKET.vx2" give "C:\PAKET.vx2"; with an archive as input
            // the directory alone is the result.
            state.output_name = state.input_is_archive ? directory : directory + state.output_name;
            return 0;
        };
        // Returns 0 after storing a password and 1 without touching the state. The password is the
        // same on each call, so what a test encrypts it can also decrypt.
        openers.password = [this](WindowHandle) {
            ++password_calls;
            if (!password_accepted)
                return 1;
            state::operation_state().session_password.assign("Geheim1");
            return 0;
        };
        // These two are the real dialogs and need a queued answer. The openers for a selection are
        // not set here; a test that needs them does so itself.
        openers.decrypt = dialogs::run_decrypt_dialog;
        openers.progress = dialogs::run_progress_dialog;
    }

    // The name must be relative: if it began with "/", operator/ would drop the scratch directory
    // and return the name alone.
    std::filesystem::path host(const std::string& utf8_name) const { return root / "c" / utf8_name; }

    // Creates missing parent directories and replaces an existing file. The temporary stream
    // closes at the end of its statement, so the content is on disk when this returns.
    void write(const std::string& utf8_name, const std::string& content) const
    {
        std::filesystem::create_directories(host(utf8_name).parent_path());
        std::ofstream(host(utf8_name), std::ios::binary) << content;
    }
    // A missing file reads as "", just like an empty one; use exists() to tell them apart.
    std::string read(const std::string& utf8_name) const
    {
        std::ifstream in(host(utf8_name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
    bool exists(const std::string& utf8_name) const { return std::filesystem::exists(host(utf8_name)); }

    WindowHandle start(std::optional<std::string> argument = std::nullopt)
    {
        WindowHandle window = shell::start_main_window(argument, Show::Normal);
        EXPECT_TRUE(window);
        // Lets the messages posted during the start run, so the controls can be read as soon as
        // this returns. A dialog that opens during the start needs its answer queued beforehand.
        harness.pump();
        return window;
    }
    WindowHandle dialog() const { return shell::main_dialog(); }

    std::string current_directory() const
    {
        auto directory = platform::current_directory(platform::current_drive());
        return directory ? directory.value() : std::string {};
    }

    // Clicks the file's line in list 300 (name in the Windows character set).
    void click_file(const std::string& ansi_name)
    {
        std::vector<std::string> lines = harness.list_lines(dialog(), id::file_list);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The whole line has to match, not just a part of it. Without a match nothing is
            // clicked and the test goes on with a recorded failure.
            if (lines[i] == ansi_name) {
                harness.click_list_line(dialog(), id::file_list, static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << ansi_name << " is not in list 300";
    }

    // Lets the real progress dialog run to its end and presses OK.
    void expect_progress_dialog()
    {
        harness.expect_dialog(7, [](UiHarness& h, WindowHandle progress) {
            auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            // Control 2 vanishing is taken as the end of the run. Pumping keeps the messages
            // moving meanwhile, and after a minute the loop gives up waiting and clicks anyway.
            while (h.control(progress, 2) && std::chrono::steady_clock::now() < give_up)
                h.pump_for(2);
            h.click(progress, 1);
        });
    }
    // The pointer is kept until the dialog is answered, so `shown` must outlive the action that
    // opens it. The same holds for expect_information.
    void expect_warning(bool yes, std::string* shown = nullptr)
    {
        harness.expect_dialog(4, [yes, shown](UiHarness& h, WindowHandle warning) {
            if (shown)
                *shown = h.text(warning, 240);
            h.click(warning, yes ? 6 : 7);
        });
    }
    void expect_information(std::string* shown = nullptr)
    {
        harness.expect_dialog(5, [shown](UiHarness& h, WindowHandle information) {
            if (shown)
                *shown = h.text(information, 241);
            h.click(information, 1);
        });
    }
    void expect_no_failures() const
    {
        // front() is evaluated only after the assertion has failed, when the list is known to hold
        // an entry.
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }

    // The member names stored in an archive (DOS character set).
    std::vector<std::string> members_of(const std::string& dos_archive) const
    {
        std::vector<std::string> names;
        // The callback refers to a local vector, so it has to be taken out again before this
        // method returns.
        state::operation_state().member_list = [&names](const std::string& line) { names.push_back(state::line_path(line)); };
        engine::archive_operation('L', dos_archive, {}, {});
        state::operation_state().member_list = nullptr;
        return names;
    }

    // Encrypts the file of list 300 into `output` (typed into field 226) in the output directory.
    void encrypt_from_list(const std::string& ansi_name, const std::string& output)
    {
        click_file(ansi_name);
        harness.type(dialog(), id::output_field, output);
        expect_progress_dialog();
        harness.click(dialog(), id::encrypt);
    }

    std::filesystem::path root;
    UiHarness harness;
    dialogs::ProgressEngineUi engine_ui { std::chrono::milliseconds { 0 } };
    std::string output_directory = "C:\\";
    int output_directory_result = 0;
    int output_directory_calls = 0;
    bool password_accepted = true;
    int password_calls = 0;
    bool seen_input_is_archive = false;
};

}
