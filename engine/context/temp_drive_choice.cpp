/*
 * Decides whether an add fits on the temporary drive, switching to the spare when it does not.
 */
#include "engine/context/temp_drive_choice.h"

#include "engine/context/engine_context.h"

namespace engine {

namespace {

int drive_number_of(const std::string& path)
{
    if (path.empty())
        return 0;
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    // "c:" gives 3, matching the numbering of temp_drive; 0 means no drive letter.
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0;
}

}

int choose_temp_drive(std::uint64_t total, const std::string& archive_path)
{
    TempDrives& drives = temp_drives();
    int result = 0;
    if (drives.temp_drive_free < total)
        result = -1;
    else if (drive_number_of(archive_path) == drives.temp_drive) {
        // The new archive and its temporary copy share the drive; 2 * total cannot wrap for any real size.
        bool room_for_both = total <= UINT64_MAX / 2 && 2 * total < drives.temp_drive_free;
        // With a total of 40, 100 free bytes suffice (80 < 100), but 80 do not.
        result = room_for_both ? 0 : -1;
    }
    if (result == -1 && total < drives.spare_drive_free) {
        drives.temp_drive = drives.spare_drive;
        result = 1;
    }
    return result;
}

}
