#pragma once

// The directory listing into a list box: files, "[dir]" for subdirectories,
// "[..]" for the parent and "[-c-]" for drives.

#include "platform/ui/handles.h"

#include <cstdint>
#include <string>

namespace platform::ui {

namespace listing {
constexpr std::uint16_t read_write = 0x0000;
constexpr std::uint16_t read_only = 0x0001;
constexpr std::uint16_t hidden = 0x0002;
constexpr std::uint16_t system = 0x0004;
constexpr std::uint16_t directory = 0x0010;
constexpr std::uint16_t archive = 0x0020;
constexpr std::uint16_t drives = 0x4000;
constexpr std::uint16_t exclusive = 0x8000;   // only the kinds named, no plain files
}

// The path (ANSI) may name a drive and directory and ends in a file pattern;
// the named drive and directory become current, `path` keeps only the
// pattern. The list box (list_id, 0 = none) is refilled; the static
// (path_id, 0 = none) shows the current directory. False when the path or
// drive does not exist (nothing changes then).
bool dlg_dir_list(WindowHandle dialog, std::string& path, int list_id, int path_id, std::uint16_t attributes);
// The selected entry as a path part: "NAME\" for a directory, "..\" for the
// parent, "C:" for a drive, the name for a file. True when it is a directory
// or drive; false for a file or when nothing is selected (text unchanged).
bool dlg_dir_select(WindowHandle dialog, std::string& text, int list_id);

}
