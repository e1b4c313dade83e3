#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The recursive update of the file selection dialog: every file of a
// directory tree whose name matches the pattern goes into the list of chosen
// files, a directory's files before its subdirectories, depth first, until
// the list is full.
namespace state {

// The chosen list stops taking files once it holds more than this many.
constexpr std::size_t chosen_files_limit = 650;

// The list that a walk adds to (the dialog's list of chosen files).
class ChosenFiles {
public:
    virtual ~ChosenFiles() = default;
    virtual std::size_t count() const = 0;
    // True when an entry names exactly this path. Two names that differ in
    // letter case are two files here, whatever their sizes.
    virtual bool holds(std::string_view full_path) const = 0;
    // False when the list refuses the entry.
    virtual bool add(std::string_view full_path, std::uint64_t size) = 0;
};

struct WalkRules {
    std::string mask;                  // OEM, compared with the names ignoring case in the DOS set
    // MD: a name without a "." is matched as if it ended in one, as DOS sees it;
    // the path that is listed is the name as it is on disk.
    bool dot_for_names_without_one = false;
    bool check_duplicates = false;     // the list was not empty when the update began
};

struct WalkTally {
    bool list_full = false;
    std::uint64_t added_bytes = 0;
};

// Walks the tree below the DOS directory `directory` (without a trailing
// "\"). Returns the number of matching files found, or minus that number when
// the walk stopped because the list is full or refused an entry. Symbolic
// links are neither listed nor entered, no directory is entered twice, and
// hidden names (beginning with ".") are not found.
long walk_directory(std::string_view directory, const WalkRules& rules, ChosenFiles& chosen, WalkTally& tally);

}
