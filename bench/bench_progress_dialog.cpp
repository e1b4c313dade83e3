/*
 * Times one and the same encryption by two routes, so that their difference shows what the
 * progress dialog costs. prepare_encryption fills the global state for both; one route then opens
 * the dialog and pumps messages until the operation has ended, the other calls archive_operation
 * directly. finish_iteration checks for the archive and removes it outside the timed part. The
 * desktop has to be started before a dialog is created.
 */
#include "bench/bench_scratch.h"

#include "dialogs/gauge.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_dialog_controls.h"
#include "dialogs/progress_engine_ui.h"
#include "engine/archive/archive_operation.h"
#include "engine/context/engine_context.h"
#include "engine/context/temp_drive_scan.h"
#include "platform/files/drives.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/pictures.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/settings.h"

#include "tests/support/recording_engine_ui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// One encryption of a 64 MiB file inside the real progress dialog (offscreen,
// messages let through at every report), beside the same encryption reported
// to the recording interface of the engine tests, in the same run.
namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr std::uint64_t file_size = 64ull << 20;

class Scratch : public ScratchDrive {
public:
    static Scratch& get()
    {
        static Scratch scratch;
        return scratch;
    }

private:
    Scratch()
    {
        write_random_file(at("BIG.BIN"), file_size, 11);
    }
};

// The window system with the program's templates, pictures and gauge.
void start_desktop()
{
    // The benchmark function is entered again for each argument pair and repetition, but the
    // window system may start only once in a process.
    static bool started = false;
    if (started)
        return;
    started = true;
    // Has to come before the start, since Qt picks its platform when the application object is
    // made; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, because Qt goes on referring to argc and argv for as long as the application lives.
    static int argc = 1;
    static char name[] = "bench_progress_dialog";
    static char* argv[] = { name, nullptr };
    start_window_system(argc, argv);
    std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                        resources::vorlex20_dialog_texts().end());
    load_dialog_templates(texts);
    resources::register_vorlex20_pictures();
    dialogs::register_gauge_class();
}

// The progress dialog in a loop like its modal one, until the operation has
// ended; then OK.
void run_dialog_until_ended()
{
    WindowHandle dialog = create_dialog(dialogs::progress_dialog_id::template_number, {}, dialogs::RUNNERDLGPROC);
    show_window(dialog, Show::Show);
    Message message;
    // The loop takes the disappearance of the Cancel button as the end of the operation. This is
    // tested before get_message, which could otherwise wait for a message that no longer comes.
    while (get_dlg_item(dialog, dialogs::progress_dialog_id::cancel) && get_message(message)) {
        // Messages the dialog has handled itself must not be dispatched a second time.
        if (!is_dialog_message(dialog, message)) {
            translate_message(message);
            dispatch_message(message);
        }
    }
    send_message(dialog, MessageId::Command, dialogs::progress_dialog_id::ok, 0);
    // A dialog made with create_dialog runs in the caller's loop, so the caller also has to take
    // it down.
    destroy_window(dialog);
}

void prepare_encryption(bool use_des)
{
    state::reset_operation_state();
    state::settings() = state::Settings {};
    state::settings().MT = 1;
    state::OperationState& state = state::operation_state();
    state.session_password.assign("bench123");
    state.use_des = use_des;
    state.output_name = "C:\\B.VX2";
    state.selection_total = file_size;
    // The entry must be in the list before build_operation_tables runs, as its result becomes the
    // selection count. The name and size tables are what the recording benchmark hands to
    // archive_operation.
    state::SelectionList* list = state::create_selection_list(1);
    list->front() = state::SelectionEntry { "C:\\BIG.BIN", file_size };
    state.selection_count = state::build_operation_tables(3);
    engine::choose_temp_drives(file_size, false);
}

void finish_iteration(benchmark::State& state)
{
    state.PauseTiming();
    // Both signs are needed: the flag shows an operation that was broken off, the missing file one
    // that ended without an archive.
    if (state::operation_state().abort_flag || !fs::exists(Scratch::get().at("B.VX2")))
        state.SkipWithError("the encryption failed");
    fs::remove(Scratch::get().at("B.VX2"));
    state.ResumeTiming();
}

void BM_EncryptInProgressDialog(benchmark::State& state)
{
    Scratch::get();
    start_desktop();
    dialogs::ProgressEngineUi ui(std::chrono::milliseconds(state.range(1)));
    engine::set_engine_ui(&ui);
    for (auto _ : state) {
        state.PauseTiming();
        prepare_encryption(state.range(0) == 1);
        // Set after prepare_encryption, which renews the state, and before the dialog opens.
        state::operation_state().operation_code = state::operation_encrypt;
        state.ResumeTiming();
        run_dialog_until_ended();
        finish_iteration(state);
    }
    // The interface is a local object, so the engine must let go of its address before the
    // function returns.
    engine::set_engine_ui(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

void BM_EncryptThroughRecordingInterface(benchmark::State& state)
{
    Scratch::get();
    RecordingEngineUi ui;
    for (auto _ : state) {
        state.PauseTiming();
        prepare_encryption(state.range(0) == 1);
        ui.clear();
        // clear() keeps the memory of a vector; this asks for its release, so that each iteration
        // pays for growing the record anew.
        ui.calls.shrink_to_fit();
        ui.reports.shrink_to_fit();
        state.ResumeTiming();
        state::operation_state().abort_flag = false;
        engine::archive_operation('A', "C:\\B.VX2", state::name_table(), state::size_table());
        finish_iteration(state);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

// Arguments: 0 Z-Uvore, 1 DES; for the dialog also the display interval in
// milliseconds (0 shows every report as it comes).
BENCHMARK(BM_EncryptInProgressDialog)->Args({0, 20})->Args({1, 20})->Args({0, 0})->Args({1, 0})->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond)->UseRealTime();
// One encryption per repetition, because the state has to be prepared and the archive removed
// around each.
BENCHMARK(BM_EncryptThroughRecordingInterface)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}

BENCHMARK_MAIN();
