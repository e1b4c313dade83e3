/*
 * Tests the output drive for room by entering the output directory for a moment, and restores the
 * previous directory and drive before it reports. The free space found stays in the engine's
 * shared state.
 */
#include "cli/output_drive.h"

#include "engine/context/engine_context.h"
#include "engine/context/temp_drive_scan.h"
#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"
#include "state/messages.h"
#include "state/settings.h"

namespace cli {

namespace {
constexpr std::uint64_t kilobyte = 1024;
}

bool prepare_output_drive(ConsoleSession& session, const std::string& output_directory_dos,
                          std::uint64_t selection_total)
{
    engine::choose_temp_drives(selection_total, state::settings().UN != 0);

    int drive = platform::oem_upper_char(output_directory_dos.front()) - 'A';
    int remembered_drive = platform::current_drive();
    auto remembered_directory = platform::current_directory(drive);

    // The probe file of a removable or network drive goes into the output directory itself.
    bool entered = session.enter(output_directory_dos);
    // drive_free_bytes counts drives from 1, the other calls from 0. An unknown size becomes 0 and
    // never fits.
    std::uint64_t free_kilobytes = engine::drive_free_bytes(drive + 1).value_or(0) / kilobyte;
    // Both sides are rounded down, so the comparison is strict: 5000 bytes count as 4 KB and need
    // 5 free. The probe comes last because it relies on the directory having been entered.
    bool fits = entered && selection_total / kilobyte < free_kilobytes
        && engine::drive_usable(drive, platform::drive_type(drive), true) == 1;
    engine::temp_drives().output_drive_free = free_kilobytes * kilobyte;

    if (remembered_directory)
        platform::change_current_directory(*remembered_directory);
    platform::set_current_drive(remembered_drive);
    if (!fits)
        state::show_message(state::message::no_room);
    return fits;
}

}
