#include "bench/bench_scratch.h"

#include "platform/files/file_find.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/controls/directory_list.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "shell/main_dialog_controls.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A directory of 20,000 files listed into the main dialog's file list (list
// 300, with the main dialog's call and kinds of file) beside reading all of
// its names with find first / find next and sorting them, in the same run;
// and the same for a directory of 5,000 files.
namespace {

namespace fs = std::filesystem;
using namespace platform::ui;

constexpr std::uint16_t file_kinds = listing::read_write | listing::read_only | listing::hidden | listing::system
    | listing::archive;

// Appended piece by piece: GCC 12 misreports a chain of + at -O3.
std::string directory_for(std::int64_t files)
{
    std::string name = "D";
    name += std::to_string(files);
    return name;
}

std::string pattern_for(std::int64_t files)
{
    std::string pattern = "C:\\";
    pattern += directory_for(files);
    pattern += "\\*.*";
    return pattern;
}

class Scratch : public ScratchDrive {
public:
    static Scratch& get()
    {
        static Scratch scratch;
        return scratch;
    }

private:
    // DOS names (8.3) in no particular order, so that the list has to sort.
    Scratch()
    {
        for (int files : {20000, 5000})
            fill(at(directory_for(files)), files);
    }
    static void fill(const fs::path& directory, int files)
    {
        fs::create_directories(directory);
        std::uint32_t seed = 12345;
        for (int i = 0; i < files; ++i) {
            seed = seed * 1103515245u + 12345u;
            char name[16];
            std::snprintf(name, sizeof name, "%c%07X.%03d", 'A' + static_cast<int>(seed >> 27) % 26,
                          static_cast<unsigned>(i) * 2654435761u % 0x10000000u, i % 1000);
            std::ofstream(directory / name);
        }
    }
};

// The window system offscreen with the program's templates, and template 1
// inside a plain top-level window, as the gallery shows it.
WindowHandle main_dialog_template()
{
    static WindowHandle dialog;
    if (dialog)
        return dialog;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_directory_listing";
    static char* argv[] = { name, nullptr };
    start_window_system(argc, argv);
    std::vector<std::string_view> texts(resources::vorlex20_dialog_texts().begin(),
                                        resources::vorlex20_dialog_texts().end());
    load_dialog_templates(texts);
    register_class({ "BenchHost", default_window_procedure });
    CreateParameters parameters;
    parameters.class_name = "BenchHost";
    parameters.style = style::popup;
    parameters.rectangle = Rect{ 0, 0, 800, 800 };
    WindowHandle host = create_window(parameters);
    dialog = create_dialog(1, host, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
    show_window(host, Show::Show);
    show_window(dialog, Show::Show);
    return dialog;
}

// What the window system does with the filled list before it waits again.
void let_messages_through()
{
    Message message;
    while (peek_message(message)) {
        translate_message(message);
        dispatch_message(message);
    }
}

void BM_ListIntoMainDialog(benchmark::State& state)
{
    Scratch::get();
    WindowHandle dialog = main_dialog_template();
    WindowHandle list = get_dlg_item(dialog, shell::main_dialog_id::file_list);
    for (auto _ : state) {
        std::string path = pattern_for(state.range(0));
        if (!dlg_dir_list(dialog, path, shell::main_dialog_id::file_list, 0, file_kinds))
            state.SkipWithError("the directory cannot be listed");
        let_messages_through();
    }
    auto entries = list_get_count(list);
    if (entries <= 0)
        state.SkipWithError("the list stayed empty");
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_ReadAndSortNames(benchmark::State& state)
{
    Scratch::get();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> names;
        platform::FileFind find;
        platform::FindEntry entry;
        for (auto result = find.first(pattern_for(state.range(0)), 0x06, entry); result == platform::DosError::None;
             result = find.next(entry))
            names.push_back(platform::oem_to_ansi(entry.name));
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
        found = names.size();
    }
    if (found != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("not every file was found");
    state.counters["entries"] = static_cast<double>(found);
}

BENCHMARK(BM_ListIntoMainDialog)->Arg(20000)->Arg(5000)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndSortNames)->Arg(20000)->Arg(5000)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}

BENCHMARK_MAIN();
