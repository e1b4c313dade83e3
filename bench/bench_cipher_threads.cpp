#include "bench/bench_scratch.h"

#include "engine/archive/des_file.h"
#include "engine/archive/internal/cipher_pipeline.h"
#include "engine/archive/zuvore_file.h"
#include "engine/context/silent_engine_ui.h"
#include "platform/files/file.h"
#include "state/operation_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

// The cipher stage of an add or an extraction (file to file, in the page
// cache) with one thread and with the worker, by file size: where the second
// thread starts to pay. Arguments: cipher (1 DES, 0 Z-Uvore), encrypt (1) or
// decrypt (0), size in KiB, threads (1 or 2).
namespace {

namespace fs = std::filesystem;

constexpr const char* password = "bench123";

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
        static engine::SilentEngineUi ui;
        engine::set_engine_ui(&ui);
    }
};

int run_stage(bool use_des, bool encrypt, const char* from, const char* to, std::uint64_t size)
{
    auto source = platform::File::open(from, platform::OpenMode::Read);
    auto destination = platform::File::create(to);
    if (!source || !destination)
        return 1;
    std::uint64_t remaining = size, done = 0;
    int stopped = 0;
    if (use_des)
        stopped = engine::des_file(*source, *destination, password, encrypt, remaining, done, size);
    else if (encrypt)
        stopped = engine::srotor_encrypt(*source, *destination, password, remaining, done, size);
    else
        stopped = engine::srotor_decrypt(*source, *destination, password, remaining, done, size);
    static_cast<void>(source->close());
    return destination->close() ? stopped : 1;
}

void BM_Stage(benchmark::State& state)
{
    Scratch& scratch = Scratch::get();
    const bool use_des = state.range(0) == 1;
    const bool encrypt = state.range(1) == 1;
    const std::uint64_t size = static_cast<std::uint64_t>(state.range(2)) * 1024;
    state::reset_operation_state();
    state::operation_state().session_password.assign(password);
    state::operation_state().selection_total = size;
    write_random_file(scratch.at("PLAIN.BIN"), size, 11);
    fs::resize_file(scratch.at("PLAIN.BIN"), size);
    engine::set_cipher_threads(engine::CipherThreads::One);
    if (run_stage(use_des, true, "PLAIN.BIN", "STORED.BIN", size) != 0)
        state.SkipWithError("the stored form could not be made");
    engine::set_cipher_threads(state.range(3) == 2 ? engine::CipherThreads::Two : engine::CipherThreads::One);
    for (auto _ : state) {
        if (run_stage(use_des, encrypt, encrypt ? "PLAIN.BIN" : "STORED.BIN", "OUT.BIN", size) != 0)
            state.SkipWithError("the stage failed");
        // Removed rather than truncated by the next run, which would make the file system write it back at once.
        state.PauseTiming();
        fs::remove(scratch.at("OUT.BIN"));
        state.ResumeTiming();
    }
    engine::set_cipher_threads(engine::CipherThreads::Automatic);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int use_des : { 1, 0 })
        for (int encrypt : { 1, 0 })
            for (int kib : { 96, 320, 1600, 4096, 16384 })
                for (int threads : { 1, 2 })
                    benchmark->Args({ use_des, encrypt, kib, threads });
    benchmark->UseRealTime()->Unit(benchmark::kMicrosecond);
}

}

BENCHMARK(BM_Stage)->Apply(sizes);

BENCHMARK_MAIN();
