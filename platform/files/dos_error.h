#pragma once

#include <cstdint>

namespace platform {

// The DOS error codes that the program's routines hand on as results.
enum class DosError : std::uint16_t {
    None = 0,
    InvalidFunction = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    InsufficientMemory = 8,
    InvalidDrive = 15,
    CurrentDirectory = 16,   // the directory to remove is a current directory
    NotSameDevice = 17,
    NoMoreFiles = 18,
    WriteProtected = 19,
    DriveNotReady = 21,
    WriteFault = 29,
    ReadFault = 30,
    SharingViolation = 32,
    DiskFull = 39,
    FileExists = 80,
    CannotMake = 82,
    InvalidParameter = 87,
    FilenameTooLong = 206,
};

constexpr int code(DosError error) { return static_cast<int>(error); }

// Translates errno of a failed host call into the DOS code a DOS program would see.
// The errno is kept (per thread) as the last host error, for a caller that
// wants to tell the user more than the DOS code says.
DosError dos_error_from_errno(int host_errno);

// The errno of the last failed host call translated on this thread, 0 after
// clear_last_host_error or when there was none.
int last_host_error();
void clear_last_host_error();

}
