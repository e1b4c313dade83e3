#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What kind of file a path names, and for a Windows program its module
// description: the first entry of its non-resident name table. Every read is
// bounded by the file's end; a header that points past it, or a new header
// that is not a Windows 3.x one, leaves the program without a description.
namespace dialogs {

enum class FileKind : std::uint8_t {
    DescribedProgram = 0,     // a Windows program; the description is printable
    NotExecutable = 1,        // no "MZ" signature
    DosProgram = 2,
    UndescribedProgram = 3,   // a Windows program without a printable description
};

struct FileDescription {
    FileKind kind = FileKind::NotExecutable;
    std::string text;         // the module description for DescribedProgram
};

// nullopt when the file cannot be opened or read.
std::optional<FileDescription> describe_file(const std::string& dos_path);

}
