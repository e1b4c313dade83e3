#pragma once

#include <string>
#include <string_view>
#include <vector>

// Private profile files ("*.INI") and WIN.INI. File names without a directory
// live in the Windows directory; keys, values and section names are in the
// Windows (ANSI) character set and are stored as UTF-8. Sections and keys
// ignore case. Every write replaces the file atomically (written beside it,
// flushed, then renamed), so a crash never leaves half a file.
namespace platform {

// $XDG_CONFIG_HOME/vorlex (default ~/.config/vorlex), or $VORLEX_WINDIR when set. Host path.
std::string windows_directory();

std::string get_private_profile_string(std::string_view section, std::string_view key,
                                       std::string_view default_value, std::string_view file);
// A value that does not begin with a decimal number gives the default;
// "12abc" gives 12, as GetPrivateProfileInt does.
int get_private_profile_int(std::string_view section, std::string_view key, int default_value,
                            std::string_view file);
bool write_private_profile_string(std::string_view section, std::string_view key,
                                  std::string_view value, std::string_view file);
// Takes every permission from group and others; the atomic rewrites keep
// that mode. True also when the file does not exist yet (a new file is
// owner-only).
bool make_private_profile_owner_only(std::string_view file);
// The keys of a section in file order (first spelling of each), empty when none.
std::vector<std::string> get_private_profile_keys(std::string_view section, std::string_view file);

// WIN.INI
std::string get_profile_string(std::string_view section, std::string_view key, std::string_view default_value);
int get_profile_int(std::string_view section, std::string_view key, int default_value);
bool write_profile_string(std::string_view section, std::string_view key, std::string_view value);

}
