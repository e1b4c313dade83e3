#pragma once

#include <string>
#include <string_view>

// Names of the files that hold a group and its items. Every name is made of
// lower-case ASCII letters, digits and "-" only, so no title can lead a file
// out of its directory or hide it: what a title holds beyond that becomes
// "-" or is spelt out in ASCII ("für" gives "fuer").
//
// A key is a readable part taken from the title (no "--", none at its ends,
// at most 40 characters) and "-" with eight hexadecimal digits of a hash of
// the title itself, so that titles that read alike get files of their own.
// Group names ignore case, as Program Manager's do; item titles do not.
namespace platform::desktop_menu {

constexpr std::string_view menu_file_prefix = "vorlex-progman-";

// Titles are in the Windows character set.
std::string group_key(std::string_view group_name);
std::string item_key(std::string_view title);

// The two keys are joined by "--", which no key holds: the group's entries
// are exactly the files whose names begin with entry_file_prefix.
std::string entry_file_prefix(std::string_view group_key);
std::string entry_file_name(std::string_view group_key, std::string_view item_key);
std::string directory_file_name(std::string_view group_key);
std::string menu_file_name(std::string_view group_key);
// The category through which the group's menu takes in its entries.
std::string group_category(std::string_view group_key);

}
