#pragma once

#include "platform/files/file.h"
#include "platform/files/placing_flush.h"
#include "platform/files/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

// A directory the user named (an extraction's target, an add's start
// directory), held open by its descriptor. Names below it are DOS names
// (OEM, directories separated by "\") taken exactly as written, and the way
// down to them is opened one component at a time without ever passing a
// symbolic link: a directory swapped for a link while an operation runs
// stops the operation instead of leading it elsewhere. The user's own path
// down to the directory is found as any DOS path is. The directories of the
// last way down stay open, and the next way down through them checks that
// each still stands under its name rather than opening it again; so one
// thread at a time.
class HeldDirectory {
public:
    // The directory that `dos_path` names. PathNotFound when it is not a directory.
    static Result<HeldDirectory> open(std::string_view dos_path);
    ~HeldDirectory();
    HeldDirectory(HeldDirectory&&) noexcept;
    HeldDirectory& operator=(HeldDirectory&&) noexcept;

    // The DOS attributes of what stands under `name` (a link as a file, never
    // what it points to); FileNotFound, or PathNotFound when a directory on
    // the way is missing or is not a real directory.
    Result<std::uint8_t> attributes_of(std::string_view name) const;
    // True when `name` is the very file (device and inode) that `dos_path` names.
    bool holds_same_file(std::string_view name, std::string_view dos_path) const;
    // The regular file `name` opened, the way down opened link-free and a link
    // as the last component refused (AccessDenied), so that nothing outside
    // the held directory's tree is ever read or written. Write and ReadWrite
    // of a read-only file fail with AccessDenied, as File::open does.
    Result<File> open_file(std::string_view name, OpenMode mode = OpenMode::Read) const;
    // The directory `name` below this one, held itself, the way down and the
    // last component opened link-free: a link there is PathNotFound.
    Result<HeldDirectory> open_directory(std::string_view name) const;
    // The DOS names of the real directories directly in this one, in name
    // order; links and names without a DOS form are left out.
    Result<std::vector<std::string>> subdirectory_names() const;
    // Removes the empty directory `name` below this one (never a link or what
    // it points to: PathNotFound). Not empty: AccessDenied; the current
    // directory of a drive: CurrentDirectory.
    [[nodiscard]] DosError remove_directory(std::string_view name) const;
    // Makes the missing directories of `name`'s directory part, from the
    // left. Something on the way that is not a real directory: AccessDenied.
    [[nodiscard]] DosError make_directories_for(std::string_view name) const;
    // A file without a name (O_TMPFILE, owner-only) in the directory that is
    // to hold `name`, which must exist: nothing of it outlives the process,
    // and place_file gives it `name` on the same file system. An error where
    // that file system cannot make such a file (the caller then takes a
    // temporary file elsewhere), or when the fault plan fails temporary files.
    Result<File> create_unnamed_file(std::string_view name) const;
    // Puts the complete content of the temporary file `file` (named or
    // unnamed) in the place of `name` in one step: its buffer is written out
    // and flushed to the disk as `flush` says, then it is linked or renamed
    // there, or, across file systems, copied beside it (the copy always
    // flushed) and then given its name; the way down is
    // opened afresh and missing directories are made again. Whatever stood
    // there, a symbolic link included, is replaced and never followed; a
    // directory there is AccessDenied. The file takes the permissions of a
    // regular file that it replaces, otherwise those of a file the user
    // creates (0666 less the umask); its times are kept, so set its date
    // after its last write. `cancelled` is asked before each block of a
    // copy. On failure `name` is unchanged; the handle stays open either way
    // (discard_temp_file removes what is left). A data failure that only
    // shows now (a write or a flush) is WriteFault.
    [[nodiscard]] DosError place_file(File& file, std::string_view name, const std::function<bool()>& cancelled = {},
                                      PlacingFlush flush = PlacingFlush::Always) const;

private:
    HeldDirectory();
    struct State;
    std::unique_ptr<State> m_state;
};

}
