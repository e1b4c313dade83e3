/*
 * Searches the drives for the ones that will hold temporary files and records the roomiest, with
 * its predecessor as spare, in the shared TempDrives. Each candidate must first pass a usability
 * test, which makes it the current drive, so the scan remembers the caller's drive and goes back
 * to it at the end.
 */
#include "engine/context/temp_drive_scan.h"

#include "engine/context/engine_context.h"

#include "platform/files/probe_file.h"
#include "platform/files/system_info.h"

#include <limits>

namespace engine {

namespace {

constexpr int drive_letters = 26;
constexpr int probe_names = 100;

// A file of the user's that happens to be called "~~toto" is left alone: the
// probe takes the next name that does not exist yet ("~~toto1" to "~~toto99").
bool probe_current_directory(int drive)
{
    std::string base { static_cast<char>('A' + drive), ':' };
    base += "~~toto";
    for (int attempt = 0; attempt < probe_names; ++attempt) {
        std::string probe = attempt == 0 ? base : base + std::to_string(attempt);
        platform::DosError result = platform::probe_new_file(probe);
        if (result != platform::DosError::FileExists)
            return result == platform::DosError::None;
    }
    // All hundred names are taken, so the drive counts as not usable.
    return false;
}

}

int drive_usable(int drive, platform::DriveType type, bool network_allowed)
{
    using platform::DriveType;
    if (type != DriveType::Removable && type != DriveType::Fixed && type != DriveType::Remote)
        return 0;
    // Selecting the drive doubles as a test that it can be reached. It stays selected afterwards;
    // the caller has to restore the former one.
    if (platform::set_current_drive(drive) != platform::DosError::None)
        return 0;
    // A fixed drive is accepted without creating a probe file; removable and permitted network
    // drives must prove that they can be written.
    if (type == DriveType::Fixed)
        return 1;
    if (type == DriveType::Remote && !network_allowed)
        return 0;
    return probe_current_directory(drive) ? 1 : 0;
}

std::optional<std::uint64_t> drive_free_bytes(int drive)
{
    // Callers count drives from 1, the platform from 0.
    auto free = platform::drive_free_bytes(drive - 1);
    if (!free)
        return std::nullopt;
    return *free;
}

void choose_temp_drives(std::uint64_t selection_total, bool network_allowed)
{
    TempDrives& drives = temp_drives();
    drives.temp_drive_free = 0;
    drives.spare_drive_free = 0;

    int remembered = platform::current_drive();
    // Begins behind the diskette drives: a count of 2 makes drive 2, which is C, the first one
    // tried.
    int first = platform::bios_diskette_count();
    int last = platform::logical_drive_count();
    // Guards the multiplication by 3 below, which could otherwise wrap and end the scan too early.
    bool total_fits_thrice = selection_total <= std::numeric_limits<std::uint64_t>::max() / 3;

    for (int drive = first; drive <= last && drive < drive_letters; ++drive) {
        if (!drive_usable(drive, platform::drive_type(drive), network_allowed))
            continue;
        auto free = drive_free_bytes(drive + 1);
        // A new best pushes the former one down to spare: free space of 10, then 50, leaves 50 as
        // temporary and 10 as spare. On a tie the earlier drive stays.
        if (free && *free > drives.temp_drive_free) {
            drives.spare_drive_free = drives.temp_drive_free;
            drives.spare_drive = drives.temp_drive;
            drives.temp_drive_free = *free;
            drives.temp_drive = drive + 1;
        }
        // Enough room ends the scan, sparing the remaining drives a test: a selection of 20 stops
        // once more than 60 is free.
        if (total_fits_thrice && 3 * selection_total < drives.temp_drive_free)
            break;
    }
    platform::set_current_drive(remembered);
}

}
