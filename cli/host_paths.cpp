#include "cli/host_paths.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"

namespace cli {

std::filesystem::path absolute_host_path(std::string_view argument, const std::filesystem::path& working_directory)
{
    std::filesystem::path path(argument);
    if (path.is_relative())
        path = working_directory / path;
    path = path.lexically_normal();
    if (path.has_filename() == false && path != path.root_path())
        path = path.parent_path();
    return path;
}

std::optional<std::string> dos_path_of(const std::filesystem::path& host_path)
{
    return platform::dos_path_from_host(host_path.string());
}

MemberName member_name_for(const std::filesystem::path& absolute_file, const std::filesystem::path& working_directory)
{
    std::filesystem::path relative = absolute_file.lexically_relative(working_directory);
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return { {}, MemberNameProblem::OutsideWorkingDirectory };
    std::string name;
    for (const std::filesystem::path& component : relative) {
        auto oem = platform::utf8_to_oem(component.string());
        if (!oem || oem->empty())
            return { {}, MemberNameProblem::NoDosForm };
        if (!name.empty())
            name += '\\';
        name += *oem;
    }
    if (name.size() > longest_member_name)
        return { {}, MemberNameProblem::TooLong };
    return { name, MemberNameProblem::None };
}

}
