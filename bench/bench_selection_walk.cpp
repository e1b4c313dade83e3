/*
 * Compares state::walk_directory with a spawned find on one generated tree. Tree is built by the
 * first benchmark that asks for it and then only read, so both walk the same files: the walk by
 * the name C:\BAUM, find by the host path behind it. CountedList receives the matches of the walk,
 * and its result is checked against the known number of matches.
 */
#include "bench/bench_scratch.h"

#include "state/directory_walk.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The recursive update of the file selection dialog over a tree of 100,000
// files of which 10 match the pattern, beside `find DIR -iname PATTERN` on
// the same tree in the same run. bench/selection_walk.sh compares them.
namespace {

namespace fs = std::filesystem;

constexpr int directories = 100;
constexpr int files_per_directory = 1000;
// Must divide directories evenly: 100 / 10 puts a match in every tenth directory. The walk's
// result is compared with this number.
constexpr int matching_files = 10;

std::string numbered(const char* prefix, int number, const char* suffix)
{
    std::string name(prefix);
    name.append(std::to_string(number)).append(suffix);
    return name;
}

// The tree, made once: C:\BAUM\Dnn\Enn\fnnnn.dat, and treffer<n>.txt in ten of the directories in place of a file.
class Tree {
public:
    static Tree& get()
    {
        static Tree tree;
        return tree;
    }
    // make_bench_drive leaves the directory to its caller, and Tree does not derive from
    // ScratchDrive, so it removes the directory itself.
    ~Tree() { fs::remove_all(m_root); }
    fs::path host() const { return m_root / "c" / "BAUM"; }

private:
    Tree() : m_root(make_bench_drive())
    {
        for (int d = 0; d < directories; ++d) {
            // The tens digit picks the outer directory and the units digit the inner one: 37
            // becomes D3/E7.
            fs::path directory = host() / numbered("D", d / 10, "") / numbered("E", d % 10, "");
            fs::create_directories(directory);
            for (int f = 0; f < files_per_directory; ++f) {
                // Only the first file of directories 0, 10, 20 up to 90 is a match: 30 puts
                // treffer30.txt into D3/E0 in place of f0.dat.
                bool match = f == 0 && d % (directories / matching_files) == 0;
                std::string name = match ? numbered("treffer", d, ".txt") : numbered("f", f, ".dat");
                // The files stay empty, since both sides look at names and not at contents.
                int descriptor = ::open((directory / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (descriptor >= 0)
                    ::close(descriptor);
            }
        }
    }
    fs::path m_root;
};

class CountedList : public state::ChosenFiles {
public:
    std::size_t count() const override { return paths.size(); }
    bool holds(std::string_view full_path) const override
    {
        // A linear search is enough for the ten paths that a pass collects.
        for (const auto& path : paths) {
            if (path == full_path)
                return true;
        }
        return false;
    }
    bool add(std::string_view full_path, std::uint64_t) override
    {
        paths.emplace_back(full_path);
        return true;
    }
    std::vector<std::string> paths;
};

void BM_RecursiveUpdate(benchmark::State& state)
{
    Tree::get();
    // Upper case against lower-case names on disk, so the walk has to ignore case, as -iname does.
    state::WalkRules rules { "TREFFER*.TXT", true, false };
    for (auto _ : state) {
        // New for each pass; a list kept from the last one would already hold the ten paths.
        CountedList list;
        state::WalkTally tally;
        long found = state::walk_directory("C:\\BAUM", rules, list, tally);
        if (found != matching_files)
            state.SkipWithError("the walk did not find the ten files");
        benchmark::DoNotOptimize(list.paths.data());
    }
}

void BM_FindIname(benchmark::State& state)
{
    std::string tree = Tree::get().host().string();
    std::vector<std::string> arguments { "find", tree, "-iname", "treffer*.txt" };
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's matches to /dev/null, away from the benchmark's own output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The order matters: if the spawn fails, waitpid is not reached with a pid that names no
        // child, and status is read only after a successful wait.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) < 0
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("find failed");
    }
    posix_spawn_file_actions_destroy(&actions);
}

}

BENCHMARK(BM_RecursiveUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindIname)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
