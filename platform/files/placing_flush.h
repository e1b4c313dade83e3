#pragma once

namespace platform {

// What reaches the disk before a complete temporary file takes its name
// (HeldDirectory::place_file, put_temp_file_in_place).
enum class PlacingFlush {
    // The file's data, always, and the directory after the rename.
    Always,
    // Only when something stands under the name and is replaced. A file that
    // only takes a free name is left to the system's write-back: whatever
    // happens to it, nothing that was there before is lost.
    WhenReplacing,
};

}
