#pragma once

#include "platform/text_and_time/dos_date_time.h"

#include <cstdint>
#include <string>

// The two small file operations the dialogs and engines share: the directory
// entry of one name, and the change of the current drive and directory.
namespace state {

struct FileEntry {
    std::uint8_t attributes = 0;     // platform/file_attributes.h bits
    platform::DosDateTime date_time;
    std::uint64_t size = 0;
};

// Finds the entry of a DOS path (OEM), hidden, system and directory entries
// included. 0 when found, else the DOS error code. The name is used as given.
int query_file_entry(const std::string& dos_name, FileEntry& record);

// Makes the path's drive current (when it names one), then its directory; a
// trailing "\" is dropped except on a drive root. 0 on success, 1 on failure
// (a drive change stays).
int change_directory(const std::string& path);

}
