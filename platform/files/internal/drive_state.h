#pragma once

#include "platform/files/drives.h"

#include <string>
#include <vector>

// The drive table as the rest of the file layer reads it.
namespace platform {

struct DriveRecord {
    DriveDefinition definition;
    std::vector<std::string> current_directory;   // OEM components below the root
};

// nullptr when the drive (0 = A) is not in the table. Loads the table on first use.
const DriveRecord* drive_record(int drive);

}
