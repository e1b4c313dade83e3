/*
 * LLVMFuzzerInitialize builds a scratch tree once and maps drive C: onto part of it, so the
 * archive engine is given DOS paths while the checks look at the host paths.
 * LLVMFuzzerTestOneInput stores the input as an archive there, collects names and sizes from a
 * listing run and hands them to an extracting run. A walk over the whole scratch tree follows, and
 * a finding aborts the process, which the fuzzer records as a crash. The paths are shared through
 * place(), which must be filled before the first input.
 */
#include "engine/archive/archive_operation.h"
#include "engine/context/silent_engine_ui.h"
#include "platform/files/drives.h"
#include "state/list_line.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Lists and extracts an arbitrary archive with a fixed password into a fresh
// target directory, then makes sure that nothing was written anywhere else
// and that no temporary file was left behind.
namespace {

namespace fs = std::filesystem;

struct Place {
    fs::path base;       // outside the drive
    fs::path drive;      // C:
    fs::path archive;    // C:\IN\ARCHIVE.VX2
    fs::path target;     // C:\OUT
};

Place& place()
{
    static Place where;
    return where;
}

// Ends with abort, which skips the atexit handler, so the scratch tree is still there to look at
// after a finding.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "archive_extract_fuzzer: %s\n", what.c_str());
    std::abort();
}

// Every entry below the base must be the archive, its directory, the drive,
// the Windows directory, an empty directory for temporary files, or lie in
// the target.
void check_nothing_written_elsewhere()
{
    const Place& where = place();
    std::error_code error;
    for (fs::recursive_directory_iterator entry(where.base, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        fs::file_status status = entry->symlink_status(error);
        // The status is that of the link itself, not of what it points to. This test comes before
        // the target test, so a link inside the target is reported too.
        if (fs::is_symlink(status))
            fail("a symbolic link was made: " + path.string());
        // Compares path text only: OUT\A.TXT gives "A.TXT", the target itself gives ".", and the
        // archive gives a path whose first part is "..".
        auto relative_to_target = path.lexically_relative(where.target);
        bool in_target = !relative_to_target.empty() && *relative_to_target.begin() != "..";
        if (in_target)
            continue;
        // The platform's private directories for temporary files may stay, empty.
        bool temporary = path.filename() == ".vorlex-tmp" || path.parent_path().filename() == ".vorlex-tmp"
            || path.lexically_relative(where.base / "cache").native().find("..") != 0;
        if (temporary && !fs::is_directory(status))
            fail("a temporary file was left: " + path.string());
        bool known_directory = fs::is_directory(status)
            && (temporary || path == where.drive || path == where.archive.parent_path() || path == where.base / "windir");
        if (path == where.archive || known_directory)
            continue;
        fail("written outside the target directory: " + path.string());
    }
    // An error ends the loop early, so an incomplete walk has to count as a failure.
    if (error)
        fail("cannot walk " + where.base.string());
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Place& where = place();
    std::string pattern = (fs::temp_directory_path() / "vorlex-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern, so the base is taken from it only
    // afterwards.
    if (!mkdtemp(pattern.data()))
        fail("no scratch directory");
    where.base = pattern;
    where.drive = where.base / "drive";
    where.archive = where.drive / "in" / "ARCHIVE.VX2";
    where.target = where.drive / "out";
    fs::create_directories(where.archive.parent_path());
    fs::create_directories(where.base / "windir");
    fs::create_directories(where.base / "cache");
    setenv("VORLEX_WINDIR", (where.base / "windir").c_str(), 1);
    setenv("XDG_CACHE_HOME", (where.base / "cache").c_str(), 1);
    platform::set_drive_table({ { 'C', where.drive.string(), platform::DriveType::Fixed } });
    // Static, because the engine is handed its address here and runs later, once this function has
    // returned.
    static engine::SilentEngineUi ui;
    engine::set_engine_ui(&ui);
    // place() was first called above, so its static object is destroyed only after this handler
    // has run.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(place().base, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Place& where = place();
    {
        // The inner block closes the stream, so the bytes are written out before the engine opens
        // the archive.
        std::ofstream out(where.archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::create_directories(where.target);

    state::reset_operation_state();
    state::settings().CD = 1;
    state::OperationState& state = state::operation_state();
    const std::string archive = "C:\\IN\\ARCHIVE.VX2";

    std::vector<std::string> names;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    // The callback holds references to locals of this call, so it is cleared after the listing.
    state.member_list = [&](const std::string& line) {
        names.push_back(state::line_path(line));
        std::int64_t member_size = state::line_size(line);
        // A negative size counts as 0; cast directly, -1 would become the largest 64-bit value.
        sizes.push_back(member_size < 0 ? 0 : static_cast<std::uint64_t>(member_size));
        total += sizes.back();
    };
    engine::archive_operation('L', archive, {}, {});
    state.member_list = nullptr;

    if (!names.empty()) {
        state.session_password.assign("fuzzpw");
        state.selection_count = names.size();
        state.selection_total = total;
        state.ask_overwrite = false;
        state.output_name = "C:\\OUT\\";
        state.abort_flag = false;
        platform::change_current_directory("C:\\OUT");
        engine::archive_operation('X', archive, names, sizes);
        // Leaves C:\OUT before that directory is removed below.
        platform::change_current_directory("C:\\");
    }

    check_nothing_written_elsewhere();
    std::error_code ignored;
    fs::remove_all(where.target, ignored);
    return 0;
}
