/*
 * Runs the archive engine, its cipher stage and its wipe on a scratch drive C:, and starts cp and
 * shred as child processes in the same directory, so that both sides use the same disk. Scratch
 * makes the input once, and prepare_operation renews the global operation state and the settings
 * before an engine operation. Password and cipher reach archive_operation through that state,
 * which also tells of failure by abort_flag. Results are checked and removed while the timer is
 * paused.
 */
#include "bench/bench_scratch.h"

#include "engine/archive/archive_operation.h"
#include "engine/archive/des_file.h"
#include "engine/context/engine_context.h"
#include "engine/context/silent_engine_ui.h"
#include "engine/context/temp_drive_scan.h"
#include "engine/wipe/wipe.h"
#include "engine/archive/zuvore_file.h"
#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Whole operations on one 256 MiB file, beside what they are measured
// against in the same run: the cipher stage alone, `cp` of the file, and
// `shred -n 0 -z` on the same file system. bench/end_to_end.sh compares them.
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t file_size = 256ull << 20;
constexpr const char* password = "bench123";

// Silent but for the messages: a failed operation is seen instead of timed.
class BenchUi : public engine::SilentEngineUi {
public:
    // Written to stderr, which keeps it apart from the result table on stdout.
    void show_information(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
};

// A scratch drive C: with the 256 MiB input, made once; temporary files on its file system.
class Scratch : public ScratchDrive {
public:
    static Scratch& get()
    {
        // Built by the first benchmark that asks for it and destroyed at program exit, when the
        // base class removes the directory.
        static Scratch scratch;
        return scratch;
    }
    void make_file(const std::string& name) const
    {
        fs::copy_file(at("BIG.BIN"), at(name), fs::copy_options::overwrite_existing);
        // Puts the copy on disk before the timed part, so that a wipe or shred does not also pay
        // for writing back the copy.
        sync_file(at(name));
    }

private:
    Scratch()
    {
        // Static because the engine is handed its address and uses it after this constructor has
        // returned.
        static BenchUi ui;
        engine::set_engine_ui(&ui);

        write_random_file(at("BIG.BIN"), file_size, 7);
        sync_file(at("BIG.BIN"));
    }
    static void sync_file(const fs::path& path)
    {
        auto file = platform::File::open(path.filename().string(), platform::OpenMode::Read);
        // Only so that every run starts from a settled disk; a run without it still measures.
        if (file)
            static_cast<void>(file->flush_to_disk());
    }
};

// Starts the state afresh, so a caller sets its own fields, such as use_des or output_name, after
// this call and not before.
void prepare_operation(std::uint64_t total)
{
    state::reset_operation_state();
    state::settings() = state::Settings {};
    state::OperationState& state = state::operation_state();
    state.session_password.assign(password);
    state.selection_count = 1;
    state.selection_total = total;
    engine::choose_temp_drives(total, false);
}

void add_archive(const std::string& archive, bool use_des)
{
    prepare_operation(file_size);
    state::operation_state().use_des = use_des;
    // The two lists run in parallel: one name and, at the same place, its size. The outcome is not
    // returned; it is read from abort_flag.
    engine::archive_operation('A', archive, { "BIG.BIN" }, { file_size });
}

int run_program(std::vector<std::string> arguments)
{
    // The pointers lead into the strings of the by-value parameter, which live until the function
    // returns. The null pointer at the end marks the end of the arguments for the child.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // Blocks until the child has ended, so the caller's timer covers its whole run.
    waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, like one that could not be started; callers take
    // anything but 0 as failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void count(benchmark::State& state)
{
    // Counts the plain 256 MiB for each run, even where the stored form is what is read, so the
    // rates of the benchmarks can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file_size));
}

void BM_Add(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    bool use_des = state.range(0) == 1;
    for (auto _ : state) {
        add_archive("C:\\A.VX2", use_des);
        state.PauseTiming();
        if (state::operation_state().abort_flag)
            state.SkipWithError("the add failed");
        // Removed so that the next pass finds no archive there, just as this one did.
        fs::remove(scratch.at("A.VX2"));
        state.ResumeTiming();
    }
    count(state);
}

void BM_Extract(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    bool use_des = state.range(0) == 1;
    // The archive is made once, before the timed loop. The extraction does not set use_des again
    // after the state is renewed; the same call serves both ciphers.
    add_archive("C:\\X.VX2", use_des);
    // The extraction is given the size of the archive as its total, not the 256 MiB that come out
    // of it.
    std::uint64_t stored = fs::file_size(scratch.at("X.VX2"));
    fs::create_directories(scratch.at("OUT"));
    for (auto _ : state) {
        prepare_operation(stored);
        state::OperationState& operation = state::operation_state();
        operation.output_name = "C:\\OUT\\";
        platform::change_current_directory("C:\\OUT");
        engine::archive_operation('X', "C:\\X.VX2", { "BIG.BIN" }, { stored });
        // Back to the root, because other benchmarks open BIG.BIN and the like by bare name.
        platform::change_current_directory("C:\\");
        state.PauseTiming();
        // A run passes only if the full 256 MiB came out. The flag is asked first, since file_size
        // throws when there is no file.
        if (operation.abort_flag || fs::file_size(scratch.at("OUT") / "BIG.BIN") != file_size)
            state.SkipWithError("the extraction failed");
        fs::remove(scratch.at("OUT") / "BIG.BIN");
        state.ResumeTiming();
    }
    fs::remove(scratch.at("X.VX2"));
    count(state);
}

// The cipher stage as an add or an extraction runs it: file to file.
void BM_CipherStage(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    bool use_des = state.range(0) == 1;
    bool encrypt = state.range(1) == 1;
    // Decryption needs a stored form to read, made here outside the timed loop with the same
    // cipher and password.
    if (!encrypt) {
        prepare_operation(file_size);
        auto source = platform::File::open("BIG.BIN", platform::OpenMode::Read);
        auto stored = platform::File::create("STORED.BIN");
        std::uint64_t remaining = file_size, done = 0;
        if (use_des)
            engine::des_file(*source, *stored, password, true, remaining, done, file_size);
        else
            engine::srotor_encrypt(*source, *stored, password, remaining, done, file_size);
        if (!stored->close())
            state.SkipWithError("the stored file could not be written");
    }
    for (auto _ : state) {
        prepare_operation(file_size);
        auto source = platform::File::open(encrypt ? "BIG.BIN" : "STORED.BIN", platform::OpenMode::Read);
        auto destination = platform::File::create("STAGE.BIN");
        std::uint64_t remaining = file_size, done = 0;
        int stopped = 0;
        if (use_des)
            stopped = engine::des_file(*source, *destination, password, encrypt, remaining, done, file_size);
        else if (encrypt)
            stopped = engine::srotor_encrypt(*source, *destination, password, remaining, done, file_size);
        else
            stopped = engine::srotor_decrypt(*source, *destination, password, remaining, done, file_size);
        // Closed while the timer still runs, and a failed close counts as a failed stage even if
        // the cipher reported 0.
        bool closed = destination->close();
        state.PauseTiming();
        if (stopped != 0 || !closed)
            state.SkipWithError("the cipher stage failed");
        fs::remove(scratch.at("STAGE.BIN"));
        state.ResumeTiming();
    }
    // After an encryption run there is no such file; remove then returns false and does not throw.
    fs::remove(scratch.at("STORED.BIN"));
    count(state);
}

void BM_Copy(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    for (auto _ : state) {
        // cp knows nothing of drive C:, so it gets host paths.
        if (run_program({ "cp", scratch.at("BIG.BIN").string(), scratch.at("COPY.BIN").string() }) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        fs::remove(scratch.at("COPY.BIN"));
        state.ResumeTiming();
    }
    count(state);
}

// cp followed by an fsync of the copy: how long this disk takes to hold 256 MiB for sure, which an
// add or an extraction pays before it replaces a file and a plain cp does not.
void BM_DurableCopy(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    for (auto _ : state) {
        if (run_program({ "cp", scratch.at("BIG.BIN").string(), scratch.at("COPY.BIN").string() }) != 0)
            state.SkipWithError("cp failed");
        // fsync works on the file and not on the descriptor that wrote it, so a new read-only one
        // is enough to force out what cp left in the page cache.
        int copy = ::open(scratch.at("COPY.BIN").c_str(), O_RDONLY | O_CLOEXEC);
        if (copy < 0 || ::fsync(copy) != 0)
            state.SkipWithError("fsync failed");
        if (copy >= 0)
            ::close(copy);
        state.PauseTiming();
        fs::remove(scratch.at("COPY.BIN"));
        state.ResumeTiming();
    }
    count(state);
}

void BM_Wipe(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    for (auto _ : state) {
        // Each run destroys its input, so a fresh, synced copy is made before it with the timer
        // paused.
        state.PauseTiming();
        scratch.make_file("VICTIM.BIN");
        prepare_operation(file_size);
        state.ResumeTiming();
        engine::wipe_file("VICTIM.BIN", file_size);
        state.PauseTiming();
        // The wipe has to remove the file as well as overwrite it, so a file still there means
        // failure.
        if (fs::exists(scratch.at("VICTIM.BIN")))
            state.SkipWithError("the wipe failed");
        state.ResumeTiming();
    }
    count(state);
}

void BM_Shred(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    for (auto _ : state) {
        state.PauseTiming();
        scratch.make_file("VICTIM.BIN");
        state.ResumeTiming();
        // No random passes and one final pass of zeros. Without -u shred leaves the file in place,
        // hence the remove below.
        if (run_program({ "shred", "-n", "0", "-z", scratch.at("VICTIM.BIN").string() }) != 0)
            state.SkipWithError("shred failed");
        state.PauseTiming();
        fs::remove(scratch.at("VICTIM.BIN"));
        state.ResumeTiming();
    }
    count(state);
}

void settings_of(benchmark::internal::Benchmark* benchmark)
{
    // One run per repetition, as each one handles 256 MiB, and five repetitions for mean, median
    // and deviation. Wall-clock time is needed because disk waits and the work of child processes
    // are missing from this process's own CPU time.
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

}

BENCHMARK(BM_Add)->Arg(1)->Arg(0)->Apply(settings_of);
BENCHMARK(BM_Extract)->Arg(1)->Arg(0)->Apply(settings_of);
// Cipher first, then direction: { 1, 0 } is DES decryption, { 0, 1 } Z-Uvore encryption.
BENCHMARK(BM_CipherStage)->Args({ 1, 1 })->Args({ 1, 0 })->Args({ 0, 1 })->Args({ 0, 0 })->Apply(settings_of);
BENCHMARK(BM_Copy)->Apply(settings_of);
BENCHMARK(BM_DurableCopy)->Apply(settings_of);
BENCHMARK(BM_Wipe)->Apply(settings_of);
BENCHMARK(BM_Shred)->Apply(settings_of);

BENCHMARK_MAIN();
