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
