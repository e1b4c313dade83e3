#pragma once

#include "platform/files/result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One directory of a tree that is walked downwards, held open by its
// descriptor. Only the start is found by its DOS path; every directory below
// it is opened by name inside its parent without ever passing a symbolic
// link, so a walk never leaves the tree it began in.
class TreeDirectory {
public:
    struct Entry {
        std::string name;          // OEM
        bool is_directory = false;
    };
    // Device and inode: a directory reached twice (a bind mount) is the same directory.
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        auto operator<=>(const Identity&) const = default;
    };

    // The directory `dos_path` names, found as any DOS path is. PathNotFound when
    // it is missing or not a real directory (a link to one is not).
    static Result<TreeDirectory> open(std::string_view dos_path);
    ~TreeDirectory();
    TreeDirectory(TreeDirectory&&) noexcept;
    TreeDirectory& operator=(TreeDirectory&&) noexcept;

    // The real subdirectory `oem_name` of this one; PathNotFound when it is a link,
    // gone or not a directory.
    Result<TreeDirectory> open_subdirectory(std::string_view oem_name) const;

    // Regular files and real subdirectories, in name order (bytes of the DOS set).
    // Left out: links, devices, pipes and sockets; hidden names (beginning with ".");
    // names that have no DOS form, since such a file could not be opened by its name.
    std::vector<Entry> entries() const;

    // The size of the regular file `oem_name`; FileNotFound when it is gone or no
    // longer a regular file.
    Result<std::uint64_t> file_size(std::string_view oem_name) const;

    Identity identity() const;

private:
    TreeDirectory();
    struct State;
    std::unique_ptr<State> m_state;
};

}
