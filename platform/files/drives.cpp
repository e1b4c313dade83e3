/*
 * Keeps one process-wide table of 26 drive slots, each empty or holding a definition and a current
 * directory, plus the number of the current drive. Queries reach it through a lookup that loads
 * the table on first use, while set_drive_table replaces it outright. Directory changes and
 * free-space queries go through resolve_dos_path to reach the host. Nothing here takes a lock, so
 * callers must not change the table concurrently.
 */
#include "platform/files/drives.h"

#include "platform/files/internal/drive_state.h"
#include "platform/files/internal/file_fault_points.h"
#include "platform/files/internal/host_lookup.h"

#include <array>
#include <cerrno>
#include <optional>
#include <sys/statvfs.h>

namespace platform {

namespace {

constexpr int drive_letters = 26;

struct DriveTable {
    std::array<std::optional<DriveRecord>, drive_letters> drives;
    int current = 2;
    bool loaded = false;
};

DriveTable& table_state()
{
    static DriveTable table;
    return table;
}

DriveTable& loaded_table()
{
    auto& table = table_state();
    if (!table.loaded)
        load_drive_table();
    return table;
}

DriveRecord* mutable_record(int drive)
{
    // The range check comes first, so a bad number gives null without loading the table.
    if (drive < 0 || drive >= drive_letters)
        return nullptr;
    auto& slot = loaded_table().drives[static_cast<std::size_t>(drive)];
    return slot ? &*slot : nullptr;
}

std::string without_trailing_separators(std::string root)
{
    // The size test keeps the root itself: "/home//" becomes "/home", but "//" stops at "/".
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

}

const DriveRecord* drive_record(int drive) { return mutable_record(drive); }

void set_drive_table(std::vector<DriveDefinition> drives)
{
    auto& table = table_state();
    // Destroys the old records, so a pointer obtained from drive_record must not be kept across
    // this call.
    table = DriveTable {};
    table.loaded = true;
    bool first = true;
    for (auto& definition : drives) {
        // Clearing bit 0x20 folds case: 'd' (0x64) becomes 'D' (0x44) and gives 3. A digit such as
        // '1' gives a negative number and is skipped below.
        int drive = (definition.letter & ~0x20) - 'A';
        if (drive < 0 || drive >= drive_letters || definition.host_root.empty() || definition.host_root.front() != '/')
            continue;
        definition.letter = static_cast<char>('A' + drive);
        definition.host_root = without_trailing_separators(std::move(definition.host_root));
        // A repeated letter replaces the earlier definition.
        table.drives[static_cast<std::size_t>(drive)] = DriveRecord { std::move(definition), {} };
        // Skipped definitions don't count as first; if none is accepted, the current drive stays 2
        // (C), though its slot is empty.
        if (first)
            table.current = drive;
        first = false;
    }
}

std::vector<DriveDefinition> drive_table()
{
    std::vector<DriveDefinition> result;
    for (const auto& slot : loaded_table().drives) {
        if (slot)
            result.push_back(slot->definition);
    }
    return result;
}

DriveType drive_type(int drive)
{
    const DriveRecord* record = drive_record(drive);
    return record ? record->definition.type : DriveType::None;
}

int current_drive() { return loaded_table().current; }

DosError set_current_drive(int drive)
{
    if (!drive_record(drive))
        return DosError::InvalidDrive;
    loaded_table().current = drive;
    return DosError::None;
}

int logical_drive_count() { return drive_letters; }

Result<std::string> current_directory(int drive)
{
    const DriveRecord* record = drive_record(drive);
    if (!record)
        return DosError::InvalidDrive;
    return format_dos_path(DosPath { drive, record->current_directory });
}

DosError change_current_directory(std::string_view dos_path)
{
    auto resolved = resolve_dos_path(dos_path, Lookup::Existing);
    // A missing last component is still a missing directory here, hence the changed code.
    if (!resolved)
        return resolved.error() == DosError::FileNotFound ? DosError::PathNotFound : resolved.error();
    if (!S_ISDIR(resolved->status.st_mode))
        return DosError::PathNotFound;
    mutable_record(resolved->dos.drive)->current_directory = resolved->dos.components;
    return DosError::None;
}

Result<std::string> full_dos_path(std::string_view dos_path)
{
    auto parsed = parse_dos_path(dos_path);
    if (!parsed)
        return parsed.error();
    return format_dos_path(*parsed);
}

Result<std::uint64_t> drive_free_bytes(int drive)
{
    const DriveRecord* record = drive_record(drive);
    if (!record)
        return DosError::InvalidDrive;
    // Comes after the drive check, so an unknown drive fails even when a figure is injected.
    if (auto reported = faults::reported_free_space())
        return *reported;
    auto directory = resolve_dos_path(DosPath { drive, record->current_directory }, Lookup::Existing);
    if (!directory)
        return directory.error();
    struct statvfs volume {};
    if (::statvfs(directory->host_path.c_str(), &volume) != 0)
        return dos_error_from_errno(errno);
    // f_bavail counts units of f_frsize bytes; widening first makes the product 64-bit. For
    // example, 1000 units of 4096 give 4096000.
    return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

}
