#pragma once

#include <string>
#include <string_view>

// The path rules that the setup script's values go through. Paths are DOS
// paths with "\"; "/" and ":" also end a directory part.
namespace installer {

// Appends `relative` to `directory` with one "\" between them. A drive in
// front of `relative` and leading "./" or ".\" are dropped; "." or nothing
// leaves the directory as it is. Onto an empty directory nothing is put in
// front, so the result stays relative.
void join_path(std::string& directory, std::string_view relative);
// The text behind the last "/", "\" or ":" (the whole path when it has none).
std::string_view name_part(std::string_view path);
// A:\DIR\FILE becomes A:\DIR, A:\FILE becomes A:\, FILE becomes empty.
void cut_to_directory(std::string& path);
// Where the files of a disk are: "0" is the target directory, every other
// identifier a key of section "Disketten" (field 1: an absolute directory, or
// one relative to the source directory). False for an unknown disk.
bool disk_directory(char disk, std::string& out);
// "1:VORLEX.EXE" becomes that disk's directory joined with VORLEX.EXE; a
// specification whose first character names no disk is returned unchanged.
std::string resolve_spec(std::string_view spec);

}
