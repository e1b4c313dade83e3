/*
 * Holds the values shared by the engines and joins progress reports, message dispatch and the
 * abort flag. The two accessors hand out one object each for the whole program, so what one engine
 * sets there stays until it is overwritten. A progress report goes to the installed interface
 * first, may then dispatch messages, and last reads the abort flag, which is how a cancel gets
 * back to the working loop.
 */
#include "engine/context/engine_context.h"

#include "engine/context/engine_ui.h"
#include "platform/files/drives.h"
#include "platform/files/file_attributes.h"
#include "platform/files/temp_file.h"
#include "state/operation_state.h"
#include "state/settings.h"

namespace engine {

namespace {

constexpr unsigned reports_between_dispatches = 10;

// Reports since the last dispatch; it is not reset between operations, so the count carries over.
std::uint16_t g_report_counter = 0;

// 100 * part / whole, rounded down, without overflow; a whole of 0 counts as done.
std::uint64_t percentage(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return 100;
    // The product is taken in 128 bits because part * 100 can exceed 64. A part of 2 in a whole of
    // 3 gives 66.
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(part) * 100 / whole);
}

}

OperationContext& operation_context()
{
    static OperationContext context;
    return context;
}

TempDrives& temp_drives()
{
    static TempDrives drives;
    return drives;
}

int report_progress(std::uint64_t grand_total, std::uint64_t bytes_remaining, std::uint64_t bytes_done,
                    std::uint64_t file_size, std::uint64_t file_bytes_done)
{
    ProgressReport report;
    report.bytes_remaining = bytes_remaining;
    report.bytes_done = bytes_done;
    report.file_bytes_done = file_bytes_done;
    report.overall_percent = percentage(bytes_done, grand_total);
    report.file_percent = percentage(file_bytes_done, file_size);
    engine_ui().show_progress(report);

    ++g_report_counter;
    if (state::settings().MT != 0) {
        g_report_counter = 0;
        pump_messages();
    } else if (g_report_counter > reports_between_dispatches) {
        g_report_counter = 0;
        pump_messages();
    }
    // Read after the dispatch, so a cancel confirmed there already stops the caller at this
    // report.
    return state::operation_state().abort_flag ? 1 : 0;
}

void pump_messages()
{
    // Once the operation is aborted no further messages are dispatched from here.
    if (state::operation_state().abort_flag)
        return;
    engine_ui().pump_messages();
}

platform::Result<platform::File> create_engine_temp_file()
{
    int drive = temp_drives().temp_drive;
    // No temporary drive chosen yet: the current drive holds them.
    if (drive < 1 || drive > 26)
        drive = platform::current_drive() + 1;
    // Drives count from 1 here but from 0 in platform::current_drive, hence the + 1 above; drive 3
    // gives 'C'.
    char letter = static_cast<char>('A' + drive - 1);
    return platform::create_unnamed_temp_file(letter, "VX", platform::attribute::read_only);
}

bool cancel_between_blocks()
{
    pump_messages();
    return state::operation_state().abort_flag;
}

}
