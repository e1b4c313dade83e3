#pragma once

#include <string>

// The desktop's own association of archives with the program, beside the
// WIN.INI entry: a shared-MIME-info type for "*.vx2" ("Vorlex Archiv") and a
// desktop entry that opens such a file with the program, under the user's
// XDG data directory. Existing files and an existing default handler are
// never changed.
namespace shell {

constexpr const char* archive_mime_type = "application/x-vorlex-archive";
constexpr const char* desktop_entry_name = "vorlex20.desktop";

// The Exec value for the program's host path: quoted and escaped as the
// Desktop Entry standard of freedesktop.org requires, followed by %f.
std::string desktop_exec_line(const std::string& program_host_path);

void ensure_desktop_association(const std::string& program_host_path);

}
