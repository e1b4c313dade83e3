/*
 * Gives progress dialog tests a scratch environment and the means to read and steer the dialog.
 * ProgressFixture sets up drive, state and window resources; a test then makes files, selects them
 * and calls run_dialog, which answers the modal dialog through the harness. An ObservingUi can be
 * installed for the run to collect a Snapshot at each display and to act at each pump. Settings,
 * operation state, drive table and environment variables are shared by the whole process, so SetUp
 * puts them into a known state before every test.
 */
#pragma once

#include "dialogs/gauge.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_dialog_controls.h"
#include "dialogs/progress_engine_ui.h"
#include "engine/context/engine_context.h"
#include "platform/files/drives.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/dialogs.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_image.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/pictures.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace progress_test {

using namespace platform::ui;
namespace id = dialogs::progress_dialog_id;

// What the progress dialog's controls show at one moment.
struct Snapshot {
    int file_gauge = 0;
    int overall_gauge = 0;
    std::string current_file;
    std::string status;
    std::string remaining_files;
    std::string bytes_remaining;
    std::string bytes_done;
    std::string overall_percent;
    std::string file_percent;
};

inline int gauge_position(WindowHandle dialog, int gauge_id)
{
    return static_cast<int>(send_dlg_item_message(dialog, gauge_id, dialogs::gauge_message::get_position));
}

// Controls are read one after another with no messages pumped by this code in between, so the
// values belong to the same display.
inline Snapshot snapshot(WindowHandle dialog)
{
    Snapshot shown;
    shown.file_gauge = gauge_position(dialog, id::file_gauge);
    shown.overall_gauge = gauge_position(dialog, id::overall_gauge);
    shown.current_file = get_dlg_item_text(dialog, id::current_file);
    shown.status = get_dlg_item_text(dialog, id::status);
    shown.remaining_files = get_dlg_item_text(dialog, id::remaining_files);
    shown.bytes_remaining = get_dlg_item_text(dialog, id::bytes_remaining);
    shown.bytes_done = get_dlg_item_text(dialog, id::bytes_done);
    shown.overall_percent = get_dlg_item_text(dialog, id::overall_percent);
    shown.file_percent = get_dlg_item_text(dialog, id::file_percent);
    return shown;
}

// True when the control shows the picture in its top left corner, as far as
// the control reaches (the runner pictures are 32 x 32).
inline bool shows_picture(WindowHandle dialog, int control_id, int picture_number)
{
    QImage image = platform::ui::testing::window_image(get_dlg_item(dialog, control_id));
    auto picture = Bitmap::load(picture_number);
    // A picture that does not load or a control without an image counts as not shown, so the
    // caller's expectation fails normally.
    if (!picture || image.isNull())
        return false;
    int width = std::min(picture->size().width, image.width());
    int height = std::min(picture->size().height, image.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The window image and the bitmap use different colour types, so red, green and blue
            // are repacked before comparing; alpha plays no part.
            QRgb shown = image.pixel(x, y);
            if (rgb(static_cast<std::uint8_t>(qRed(shown)), static_cast<std::uint8_t>(qGreen(shown)),
                    static_cast<std::uint8_t>(qBlue(shown)))
                != picture->pixel(Point{x, y}))
                return false;
        }
    }
    // With an empty common area the loops compare nothing, which must not pass as a match.
    return width > 0 && height > 0;
}

// The desktop interface, installed for its lifetime, that notes what the
// dialog shows each time held-back reports reach it, and lets a test act at
// the engine's message pump.
class ObservingUi : public dialogs::ProgressEngineUi {
public:
    explicit ObservingUi(std::chrono::milliseconds display_interval = std::chrono::milliseconds{0})
        : ProgressEngineUi(display_interval)
    {
        // The engine keeps a plain pointer to this object, so it must outlive the run. Lifetimes
        // should not overlap: the destructor installs no interface at all, not the previous one.
        engine::set_engine_ui(this);
    }
    ~ObservingUi() override { engine::set_engine_ui(nullptr); }

    void pump_messages() override
    {
        // The count goes up first, so on_pump receives 1 at the first pump. It runs before the
        // base pump, so a flag it sets or a message it posts is already there when that pump
        // starts.
        ++pumps;
        if (on_pump)
            on_pump(pumps);
        ProgressEngineUi::pump_messages();
    }
    void show_progress(const engine::ProgressReport& report) override
    {
        ++reports;
        ProgressEngineUi::show_progress(report);
    }
    void show_pending_progress() override
    {
        // The base class writes the controls first; a snapshot taken earlier would hold the
        // previous display. Nothing is recorded when no dialog is open, and calls with nothing new
        // add a snapshot equal to the last.
        ProgressEngineUi::show_pending_progress();
        if (WindowHandle dialog = dialogs::progress_dialog())
            snapshots.push_back(snapshot(dialog));
    }

    std::vector<Snapshot> snapshots;
    std::function<void(int pump)> on_pump;
    int pumps = 0;
    int reports = 0;
};

// A scratch drive C: (current, at its root), the operation state of a fresh
// run, the program's templates and pictures, and a harness that answers the
// dialogs.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vorlex-progress-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "c");
        std::filesystem::create_directories(root / "cache");
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("VORLEX_WINDIR", (root / "win").c_str(), 1);
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed } });
        state::reset_operation_state();
        state::settings() = state::Settings {};
        // Set after the reset, which would otherwise start the operation state afresh without it.
        state::operation_state().session_password.assign("Geheim1");
        auto& drives = engine::temp_drives();
        drives = engine::TempDrives {};
        drives.temp_drive = 3;
        drives.spare_drive = 3;
        // Fixed, very large values (2 to the power of 40) keep the runs independent of the space
        // on the machine's real disk.
        drives.temp_drive_free = drives.spare_drive_free = drives.output_drive_free = 1ULL << 40;

        std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                            resources::vorlex20_dialog_texts().end());
        auto errors = load_dialog_templates(texts);
        // A fatal failure here skips the test body, but TearDown still runs and removes the
        // scratch directory.
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(resources::register_vorlex20_pictures());
        ASSERT_TRUE(dialogs::register_gauge_class());
        // The harness started from a window system without the program's classes.
        if (!is_class_registered(dialogs::gauge_class_name)) {
            WindowClass gauge;
            gauge.name = dialogs::gauge_class_name;
            gauge.procedure = dialogs::GAUGEWNDPROC;
            ASSERT_TRUE(register_class(gauge));
        }
        // Two minutes, the same limit that run_dialog sets for its own wait.
        harness.patience_milliseconds = 120000;
    }

    void TearDown() override
    {
        state::reset_operation_state();
        std::filesystem::remove_all(root);
        unsetenv("XDG_CACHE_HOME");
        unsetenv("VORLEX_WINDIR");
    }

    std::filesystem::path host(const std::string& name) const { return root / "c" / name; }

    // A file of `size` bytes on C:\ whose content depends on its name.
    void make_file(const std::string& name, std::size_t size) const
    {
        std::filesystem::create_directories(host(name).parent_path());
        std::string content(size, '\0');
        // std::hash promises equal results only within one run of the program, so compare contents
        // with what read_file returned earlier, not with stored bytes.
        std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string> {}(name));
        for (char& byte : content) {
            // The arithmetic wraps at 32 bits by design. The top byte is used because the low bits
            // of such a generator repeat after very few steps.
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<char>(seed >> 24);
        }
        // The stream is a temporary, so the file is flushed and closed when this statement ends.
        std::ofstream(host(name), std::ios::binary) << content;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file; check that it
    // exists where the difference matters.
    std::string read_file(const std::string& name) const
    {
        std::ifstream in(host(name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // The selection as the main dialog hands it over: the files' DOS names
    // (the host names given here in UTF-8) relative to C:\.
    void select(const std::vector<std::pair<std::string, std::uint64_t>>& files)
    {
        // The variable hides the namespace of the same name, yet state:: still works below,
        // because a name before :: is looked up only among namespaces and types.
        state::OperationState& state = state::operation_state();
        state.selection_total = 0;
        if (files.empty()) {
            state::free_selection_list();
            // An empty selection still gets a list with one entry; the count of 0 is what marks it
            // as empty.
            state::create_selection_list(1);
            state.selection_count = 0;
            return;
        }
        state::SelectionList* list = state::create_selection_list(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            (*list)[i].name = "C:\\" + platform::utf8_to_oem(files[i].first).value_or("?");
            (*list)[i].size = files[i].second;
            state.selection_total += files[i].second;
        }
        // The tables are built last, from the filled list, and the count comes from that call, not
        // from files.size().
        state.selection_count = state::build_operation_tables(3);
    }

    // Every engine temporary file still somewhere below the scratch directory.
    std::vector<std::string> temporary_files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string name = entry.path().filename().string();
            // Both tests are case-sensitive: "VX1.TMP" is found, "vx1.tmp" is not. The search
            // covers the cache directory as well as drive C.
            if (name.rfind("VX", 0) == 0 && name.ends_with(".TMP"))
                found.push_back(entry.path().string());
        }
        return found;
    }

    // Opens the progress dialog on `operation`, lets it run, hands the ended
    // dialog to `at_end` and presses OK.
    void run_dialog(int operation, const std::function<void(WindowHandle)>& at_end)
    {
        state::operation_state().operation_code = operation;
        bool ended = false;
        // The answer is registered before the dialog opens, because run_progress_dialog returns
        // only after the dialog has ended. The lambda can use local variables by reference since
        // it runs during that call.
        harness.expect_dialog(id::template_number, [&](platform::ui::testing::UiHarness& h, WindowHandle dialog) {
            auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            // The cancel button disappearing is the sign that the operation has ended. Pumping in
            // short turns lets the dialog work meanwhile, and the deadline stops a stuck run from
            // hanging the test.
            while (h.control(dialog, id::cancel) && std::chrono::steady_clock::now() < give_up)
                h.pump_for(2);
            // Asked again after the loop, which also ends on timeout. at_end and the click on OK
            // follow in both cases, so the modal call can return and the failure is reported
            // below.
            ended = !h.control(dialog, id::cancel);
            if (at_end)
                at_end(dialog);
            h.click(dialog, id::ok);
        });
        EXPECT_EQ(dialogs::run_progress_dialog({}), 0);
        EXPECT_TRUE(ended) << "the operation never ended";
        EXPECT_EQ(state::operation_state().operation_code, state::operation_none);
        EXPECT_TRUE(harness.failures().empty()) << harness.failures().front();
    }

    std::filesystem::path root;
    platform::ui::testing::UiHarness harness;
};

}
