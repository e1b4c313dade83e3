#pragma once

#include "platform/files/dos_path.h"
#include "platform/files/name_lookup.h"
#include "platform/files/result.h"

#include <string>
#include <string_view>
#include <sys/stat.h>

// Finding the host file that a DOS path names.
namespace platform {

enum class Lookup { Existing, MayBeMissing };

struct ResolvedPath {
    DosPath dos;                  // components in the host's spelling where they exist
    std::string host_path;        // UTF-8
    std::string host_directory;   // the directory that holds the last component
    bool exists = false;          // false only with Lookup::MayBeMissing
    bool is_root = false;
    struct stat status {};        // lstat of the last component, when it exists
};

// Each component is looked up exactly, then (with NameLookup::IgnoringCase)
// ignoring case (several matches and no exact one: ambiguous, fails). A symbolic link is never passed
// through: a component before the last must be a real directory.
// Fails with InvalidDrive, PathNotFound, FileNotFound (the last component),
// DriveNotReady (the drive's root is missing), FilenameTooLong; with
// MayBeMissing, a last component that the host cannot hold, or that is
// ambiguous, fails with AccessDenied.
Result<ResolvedPath> resolve_dos_path(std::string_view dos_path, Lookup lookup,
                                      NameLookup names = current_name_lookup());
Result<ResolvedPath> resolve_dos_path(const DosPath& path, Lookup lookup, NameLookup names = current_name_lookup());

}
