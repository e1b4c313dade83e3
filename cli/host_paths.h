#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Between the paths a user types on the host and the program's DOS view.
namespace cli {

// The argument made absolute against the working directory and folded
// ("." and ".." removed) without resolving symbolic links.
std::filesystem::path absolute_host_path(std::string_view argument, const std::filesystem::path& working_directory);

// The argument made absolute with its symbolic links resolved, as every
// Linux program follows a link it is given: each directory on the way and,
// unless `follow_last` is false (a wipe removes a named link itself), the
// last component. What does not exist is kept as written.
std::filesystem::path resolved_host_path(std::string_view argument, const std::filesystem::path& working_directory,
                                         bool follow_last = true);

// Why a host path has no DOS path, in the user's words: the characters
// without a DOS form, the length of the DOS path, or no drive holding it.
std::string missing_dos_form_cause(const std::filesystem::path& host_path);

// The DOS path (OEM) of a host path, or nullopt when no drive holds it or a
// component has no DOS form.
std::optional<std::string> dos_path_of(const std::filesystem::path& host_path);

enum class MemberNameProblem { None, OutsideWorkingDirectory, NoDosForm, TooLong };

struct MemberName {
    std::string name;   // OEM, components joined with "\"
    MemberNameProblem problem = MemberNameProblem::None;
};

// The name under which a file below the working directory is stored: its
// path relative to the working directory, with "\" between the directories.
MemberName member_name_for(const std::filesystem::path& absolute_file, const std::filesystem::path& working_directory);

constexpr std::size_t longest_member_name = 230;

}
