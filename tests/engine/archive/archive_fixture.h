/*
 * Gives tests two throwaway DOS drives on the host, runs the engine's archive operation on them
 * and reads the results back without the engine. SetUp points process-wide state (environment,
 * drive table, fault plan, operation state, settings, temp drives) at a new scratch directory, so
 * it must run before the helpers, and two fixtures can't be alive in one process. Tests write
 * sources, call add or extract, then compare files, the abort flag and the recorded messages.
 * parse_archive walks the raw bytes, and member_names and rename_member build on it.
 */
#pragma once

#include "engine/archive/archive_operation.h"
#include "engine/context/engine_context.h"
#include "platform/files/drives.h"
#include "platform/files/file_faults.h"
#include "tests/support/recording_engine_ui.h"
#include "state/operation_state.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Two drives in a scratch directory (C: and D:), the operation state of a
// fresh run, a password, and a recording interface. Current: C:\.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/vorlex-engine-XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "c");
        std::filesystem::create_directories(root / "d");
        std::filesystem::create_directories(root / "cache");
        // setenv copies its value, so the temporary path string may die after the call.
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("VORLEX_WINDIR", (root / "win").c_str(), 1);
        platform::set_drive_table({ { 'C', (root / "c").string(), platform::DriveType::Fixed },
                                    { 'D', (root / "d").string(), platform::DriveType::Fixed } });
        platform::faults::clear();
        state::reset_operation_state();
        state::settings() = state::Settings {};
        state::operation_state().session_password.assign("Geheim1");
        state::operation_state().output_name = "C:\\OUT\\";
        auto& drives = engine::temp_drives();
        drives = engine::TempDrives {};
        drives.temp_drive = 3;
        drives.spare_drive = 4;
        // The ULL matters: shifting a plain int by 40 bits would be undefined.
        drives.temp_drive_free = drives.spare_drive_free = drives.output_drive_free = 1ULL << 40;
    }

    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so a plan that a test left installed doesn't
        // reach the next one.
        platform::faults::clear();
        state::reset_operation_state();
        std::filesystem::remove_all(root);
        unsetenv("XDG_CACHE_HOME");
        unsetenv("VORLEX_WINDIR");
    }

    // Host path of a DOS path on C: or D: ("C:\A\B.TXT").
    std::filesystem::path host(const std::string& dos) const
    {
        // Any first letter other than a capital D maps to c. The path needs at least its three
        // characters of drive prefix, or substr throws. "D:\A\B.TXT" becomes root/d/A/B.TXT.
        std::filesystem::path path = root / (dos[0] == 'D' ? "d" : "c");
        std::string rest = dos.substr(3);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        // Joining an empty rest would add a trailing separator, so "C:\" returns the drive
        // directory itself.
        return rest.empty() ? path : path / rest;
    }

    void write_file(const std::string& dos, const Bytes& bytes) const
    {
        auto path = host(dos);
        std::filesystem::create_directories(path.parent_path());
        // Replaces any earlier content. The unnamed stream closes at the end of this statement, so
        // the file is complete on return.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void write_file(const std::string& dos, const std::string& text) const { write_file(dos, Bytes(text.begin(), text.end())); }

    Bytes read_file(const std::string& dos) const { return read_host(host(dos)); }
    static Bytes read_host(const std::filesystem::path& path)
    {
        // A file that can't be opened yields empty Bytes, just like an empty file; use exists to
        // tell them apart.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& dos) const { return std::filesystem::exists(host(dos)); }

    // Every engine temporary file still somewhere below the scratch directory.
    std::vector<std::string> temporary_files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("VX", 0) == 0 && name.size() == 10 && name.ends_with(".TMP"))
                found.push_back(entry.path().string());
        }
        return found;
    }

    // Every regular file below a host directory, relative to it.
    static std::vector<std::string> files_below(const std::filesystem::path& directory)
    {
        std::vector<std::string> found;
        if (!std::filesystem::exists(directory))
            return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
            if (!entry.is_directory())
                found.push_back(std::filesystem::relative(entry.path(), directory).string());
        }
        // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Adds files (relative to C:\, the current directory) with their sizes on disk.
    int add(const std::string& archive, const std::vector<std::string>& names)
    {
        std::vector<std::uint64_t> sizes;
        for (const auto& name : names) {
            std::error_code error;
            auto size = std::filesystem::file_size(host("C:\\" + name), error);
            // On error file_size returns the largest value, which would wreck the total, so a
            // missing source counts as 0 and still goes to the engine.
            sizes.push_back(error ? 0 : size);
        }
        return add(archive, names, sizes);
    }
    int add(const std::string& archive, const std::vector<std::string>& names, const std::vector<std::uint64_t>& sizes)
    {
        auto& state = state::operation_state();
        // Only the flag and the total are set per run; options such as append_mode stay as the
        // test left them.
        state.abort_flag = false;
        state.selection_total = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t { 0 });
        return engine::archive_operation('A', archive, names, sizes);
    }
    int extract(const std::string& archive, const std::vector<std::string>& names,
                const std::vector<std::uint64_t>& sizes = {})
    {
        auto& state = state::operation_state();
        state.abort_flag = false;
        std::vector<std::uint64_t> used = sizes;
        // Missing sizes become 100 and surplus ones are cut: two names without sizes give a total
        // of 200.
        used.resize(names.size(), 100);
        state.selection_total = std::accumulate(used.begin(), used.end(), std::uint64_t { 0 });
        return engine::archive_operation('X', archive, names, used);
    }

    std::filesystem::path root;
    RecordingEngineUi ui;
};

// An independent reading of an archive's bytes, for checking what the engine wrote.
struct ParsedMember {
    std::string name;
    std::string method;
    std::uint32_t stored_size = 0;
    std::uint16_t crc = 0;
    std::size_t header_offset = 0;
};

// Stops at a zero byte, the end or an implausible header, and returns the members read so far. The
// header sum is not checked.
inline std::vector<ParsedMember> parse_archive(const Bytes& bytes, bool* ends_with_marker = nullptr)
{
    std::vector<ParsedMember> members;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != 0) {
        std::size_t h = bytes[at];
        // The length byte excludes itself and the sum byte. Beyond the name a header needs 25
        // bytes, so M1.TXT needs at least 31. Testing h < 25 first keeps h - 25 from wrapping.
        if (h < 25 || at + 2 + h > bytes.size() || bytes[at + 21] > h - 25)
            break;
        ParsedMember member;
        member.header_offset = at;
        member.method.assign(bytes.begin() + at + 2, bytes.begin() + at + 7);
        // Little-endian. The top byte is cast because shifting a promoted int by 24 could reach
        // the sign bit.
        member.stored_size = bytes[at + 7] | bytes[at + 8] << 8 | bytes[at + 9] << 16 | std::uint32_t(bytes[at + 10]) << 24;
        std::size_t n = bytes[at + 21];
        member.name.assign(bytes.begin() + at + 22, bytes.begin() + at + 22 + n);
        member.crc = static_cast<std::uint16_t>(bytes[at + 22 + n] | bytes[at + 23 + n] << 8);
        members.push_back(member);
        at += h + 2 + member.stored_size;
    }
    if (ends_with_marker)
        *ends_with_marker = at + 1 == bytes.size() && bytes[at] == 0;
    return members;
}

inline std::vector<std::string> member_names(const Bytes& archive)
{
    std::vector<std::string> names;
    for (const auto& member : parse_archive(archive))
        names.push_back(member.name);
    return names;
}

// Replaces a member's name in an archive's bytes, keeping the header sum right.
inline Bytes rename_member(const Bytes& archive, std::size_t index, const std::string& new_name)
{
    auto member = parse_archive(archive).at(index);
    std::size_t at = member.header_offset;
    std::size_t n = archive[at + 21];
    Bytes out(archive.begin(), archive.begin() + at);
    // Leaves out the length and sum bytes, so the name length at member offset 21 is index 19
    // here.
    Bytes header(archive.begin() + at + 2, archive.begin() + at + 22);
    header[19] = static_cast<std::uint8_t>(new_name.size());
    header.insert(header.end(), new_name.begin(), new_name.end());
    // Carries over the five bytes after the name, and expects the old header to end there.
    header.insert(header.end(), archive.begin() + at + 22 + n, archive.begin() + at + 27 + n);
    std::uint8_t sum = 0;
    for (auto byte : header)
        sum = static_cast<std::uint8_t>(sum + byte);
    // The length must fit one byte, which limits new_name to 230 characters.
    out.push_back(static_cast<std::uint8_t>(header.size()));
    out.push_back(sum);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), archive.begin() + at + 27 + n, archive.end());
    return out;
}

// Repeatable pseudo-random data: tests call it again with the same count and seed to get the
// expected content. Seed 1 steps to 1103527590, whose bits 16 to 23 give 198 as the first byte.
inline Bytes some_bytes(std::size_t count, std::uint32_t seed)
{
    Bytes bytes(count);
    for (auto& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}
