/*
 * main sets up a scratch drive C: with two input files, lets add pack them into archives, derives
 * a further archive with write_renamed_members and copies the results to the seed directory. The
 * order matters: DES.VX2 must exist before its member can be renamed, and MIXED.VX2 is created
 * before it is appended to. The engine's operation state is global, so add sets the password, the
 * mode flags and the totals again before each run.
 */
#include "engine/archive/archive_operation.h"
#include "engine/archive/member_header.h"
#include "engine/context/silent_engine_ui.h"
#include "engine/context/temp_drive_scan.h"
#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "state/operation_state.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes the fuzzer's seed archives into the directory named by the first
// argument: made by the archive engine itself, plus one whose members carry
// hostile names around real DES data.
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out when
    // the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

void add(const std::string& archive, const std::vector<std::string>& names, bool use_des, bool append)
{
    state::OperationState& state = state::operation_state();
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const auto& name : names) {
        auto file = platform::File::open(name, platform::OpenMode::Read);
        // Keeps sizes parallel to names: a file that cannot be opened still gets an entry, with
        // size 0.
        sizes.push_back(file ? static_cast<std::uint64_t>(file->size()) : 0);
        total += sizes.back();
    }
    engine::choose_temp_drives(total, false);
    // The extraction fuzzer sets the same password; the two have to agree for the encrypted seeds
    // to be decrypted there.
    state.session_password.assign("fuzzpw");
    state.use_des = use_des;
    state.append_mode = append;
    state.selection_count = names.size();
    state.selection_total = total;
    state.abort_flag = false;
    engine::archive_operation('A', archive, names, sizes);
}

// The first member of `source` again under each of the names, then the end marker.
bool write_renamed_members(const std::string& source, const std::string& destination,
                           const std::vector<std::string>& names)
{
    auto in = platform::File::open(source, platform::OpenMode::Read);
    if (!in || engine::read_member_header(*in) != 1)
        return false;
    // A copy is needed, because the loop below overwrites current_header() for each new name.
    engine::MemberHeader original = engine::current_header();
    std::vector<std::uint8_t> data(original.stored_size);
    if (in->read(data) != static_cast<std::int64_t>(data.size()))
        return false;
    auto out = platform::File::create(destination);
    if (!out)
        return false;
    for (const auto& name : names) {
        engine::MemberHeader& header = engine::current_header();
        header = engine::MemberHeader {};
        header.member_name = name;
        // The data is written unchanged under each name, so its checksum, method, stored size and
        // time are carried over from the original.
        header.data_crc = original.data_crc;
        engine::compose_member_header(header, original.method_tag(), original.stored_size, original.time_stamp());
        if (!engine::write_member_header(*out) || out->write(data) != static_cast<std::int64_t>(data.size()))
            return false;
    }
    const std::uint8_t end_marker[1] = { 0 };
    bool ended = out->write(end_marker) == 1;
    // close comes first in the condition, so the file is closed even when the end marker could not
    // be written.
    return out->close() && ended;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
        return 2;
    }
    fs::path seeds = fs::absolute(argv[1]);
    std::string pattern = (fs::temp_directory_path() / "vorlex-seeds-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    fs::path scratch = pattern;
    fs::create_directories(seeds);
    fs::create_directories(scratch / "windir");
    fs::create_directories(scratch / "cache");
    setenv("VORLEX_WINDIR", (scratch / "windir").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    write_file(scratch / "drive" / "HELLO.TXT", "Hallo Welt, dies ist ein Test.\n");
    // 700 equal bytes and 4 different ones, 704 in all.
    write_file(scratch / "drive" / "SUB" / "DATA.BIN", std::string(700, '\x5A') + "ende");
    platform::set_drive_table({ { 'C', (scratch / "drive").string(), platform::DriveType::Fixed } });
    engine::SilentEngineUi ui;
    engine::set_engine_ui(&ui);

    // An archive without members is just the end marker, a single zero byte.
    write_file(seeds / "empty.vx2", std::string(1, '\0'));
    add("C:\\DES.VX2", { "HELLO.TXT" }, true, false);
    add("C:\\SRT.VX2", { "SUB\\DATA.BIN" }, false, false);
    add("C:\\MIXED.VX2", { "HELLO.TXT" }, true, false);
    // Appends to the archive made one line above, so that it is asked to hold one member with DES
    // and one without.
    add("C:\\MIXED.VX2", { "SUB\\DATA.BIN" }, false, true);
    // The names cover parent steps, a drive letter, a leading backslash, a forward slash and an
    // empty path part; A\..\..\UP.TXT goes down one level and up two. The last name is an ordinary
    // one.
    bool hostile = write_renamed_members("C:\\DES.VX2", "C:\\HOSTILE.VX2",
                                         { "..\\ESCAPE.TXT", "C:\\ABS.TXT", "\\ROOT.TXT", "A\\..\\..\\UP.TXT",
                                           "SUB/SLASH.TXT", "SUB\\\\EMPTY.TXT", "OK\\FINE.TXT" });
    // ui is local to main, so the engine lets go of it before it is destroyed.
    engine::set_engine_ui(nullptr);

    int made = 0;
    for (const char* name : { "DES.VX2", "SRT.VX2", "MIXED.VX2", "HOSTILE.VX2" }) {
        std::error_code error;
        // An archive that was never made shows up here as a failed copy and is missing from the
        // count.
        fs::copy_file(scratch / "drive" / name, seeds / name, fs::copy_options::overwrite_existing, error);
        made += error ? 0 : 1;
    }
    fs::remove_all(scratch);
    if (made != 4 || !hostile) {
        std::fprintf(stderr, "make_seeds: only %d of 4 archives were made\n", made);
        return 1;
    }
    return 0;
}
