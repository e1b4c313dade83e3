#pragma once

#include "cli/console_session.h"

#include <cstdint>
#include <string>

namespace cli {

// What the output directory dialog settles before an encryption or a
// decryption: chooses the drives for temporary files, sets
// output_drive_free, and tests that the selection fits on the output drive
// and that the drive takes new files. False after message no_room.
bool prepare_output_drive(ConsoleSession& session, const std::string& output_directory_dos,
                          std::uint64_t selection_total);

}
