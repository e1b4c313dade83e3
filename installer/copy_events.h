#pragma once

#include <string>
#include <string_view>

// How a copy step reaches the user: the events it raises, the answers it
// takes, and the result codes it ends with. The installer's dialogs answer
// the events; tests answer them with a fake.
namespace installer {

// Result codes of a copy step and of the copy of one specification; any
// other value is the DOS error code of a failed directory creation or of a
// file that could not be opened, dated, read, created or put in place: 5
// (access denied) for a source that cannot be opened or dated and for a
// destination that cannot be created, 30 for a failed read. Never 2 or 3
// for those, which would ask for a disk.
namespace copy_result {
constexpr int done = 0;
constexpr int ended_after_file = 1;
constexpr int no_match = 2;
constexpr int path_not_found = 3;
constexpr int no_buffer = 8;
constexpr int ended_before_file = 18;
constexpr int write_fault = 29;
constexpr int read_fault = 30;
// A path made from the script and the directories is longer than path_limit.
constexpr int path_too_long = 206;
}

// The event numbers.
enum class CopyEvent { Error = 1, Progress = 2, NeedDisk = 3, Filter = 4, Begin = 5, End = 6 };

enum class ErrorAnswer { Abort = 0, Ignore = 1, Retry = 2 };
enum class DiskAnswer { Abort = 0, NotGiven = 1, TryAgain = 2 };

// Stage of a progress event: before a file is copied, after it.
namespace copy_stage {
constexpr int before_file = 0;
constexpr int after_file = 100;
}

class CopyEventHandler {
public:
    virtual ~CopyEventHandler() = default;

    // A copy failed with `code`; `path` names the file or directory.
    virtual ErrorAnswer copy_error(int code, std::string_view path) = 0;
    // Before (stage 0) and after (stage 100) a list entry; false: the user
    // ended the installation.
    virtual bool copy_progress(int stage, std::string_view entry) = 0;
    // No file was found in `directory` (Windows text); the handler may change
    // it to where the disk is now.
    virtual DiskAnswer need_disk(char disk, std::string& directory) = 0;
    // Whether the entry at `index` of its list is copied.
    virtual bool copy_filter(int index, std::string_view entry) = 0;
    // Around the disk passes of one step.
    virtual void copy_begin() = 0;
    virtual void copy_end(int result) = 0;
};

}
