/*
 * Turns path arguments into absolute host paths, and host paths into DOS paths or archive member
 * names. An argument is first made absolute and folded, then its links can be resolved; a path
 * that gets no DOS path can be asked for the cause in words. Member names do not depend on the
 * drives, only on the path relative to the working directory.
 */
#include "cli/host_paths.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"

namespace cli {

std::filesystem::path absolute_host_path(std::string_view argument, const std::filesystem::path& working_directory)
{
    std::filesystem::path path(argument);
    if (path.is_relative())
        path = working_directory / path;
    // Folding "docs/" below /home/u leaves /home/u/docs/ with an empty last component, which is
    // cut off next. The root keeps its slash.
    path = path.lexically_normal();
    if (path.has_filename() == false && path != path.root_path())
        path = path.parent_path();
    return path;
}

std::filesystem::path resolved_host_path(std::string_view argument, const std::filesystem::path& working_directory,
                                         bool follow_last)
{
    std::filesystem::path path = absolute_host_path(argument, working_directory);
    std::error_code error;
    if (follow_last || !path.has_filename()) {
        std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
        return error ? path : real;
    }
    // Only the parent is resolved: for a link /a/l, where /a leads to /b, the result is /b/l and
    // not the target of l.
    std::filesystem::path directory = std::filesystem::weakly_canonical(path.parent_path(), error);
    return error ? path : directory / path.filename();
}

namespace {

// Adds the characters of a name that have no DOS form to `missing`, each once.
void add_characters_without_dos_form(std::string_view name, std::string& missing)
{
    for (std::size_t i = 0; i < name.size();) {
        auto lead = static_cast<unsigned char>(name[i]);
        // The first byte gives the length of the UTF-8 character: 0xC3 starts one of 2 bytes, 0xE2
        // one of 3. At the end of a cut name substr takes what is left.
        std::size_t length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::string character(name.substr(i, length));
        i += length;
        // Backslash and colon have a meaning of their own in a DOS path, so inside a name they
        // count as having no form.
        bool has_form = character != "\\" && character != ":" && platform::utf8_to_oem(character).has_value();
        if (!has_form && missing.find(character) == std::string::npos)
            missing += character;
    }
}

}

std::string missing_dos_form_cause(const std::filesystem::path& host_path)
{
    std::string unique;
    for (const std::filesystem::path& component : host_path.relative_path())
        add_characters_without_dos_form(component.string(), unique);
    if (!unique.empty())
        return "Zeichen ohne DOS-Form: " + unique;
    // The longest part that a drive holds, and the rest added as it would be written.
    std::filesystem::path prefix = host_path;
    std::size_t rest_length = 0;
    for (;;) {
        if (auto dos = platform::dos_path_from_host(prefix.string())) {
            std::size_t length = dos->size() + rest_length - (dos->back() == '\\' && rest_length > 0 ? 1 : 0);
            if (length > platform::max_dos_path)
                return "der DOS-Pfad wäre " + std::to_string(length) + " Zeichen lang, höchstens "
                    + std::to_string(platform::max_dos_path) + " sind möglich";
            break;
        }
        if (!prefix.has_relative_path())
            return "kein Laufwerk enthält ihn";
        auto oem = platform::utf8_to_oem(prefix.filename().string());
        rest_length += 1 + (oem ? oem->size() : prefix.filename().string().size());
        prefix = prefix.parent_path();
    }
    return "kein Laufwerk enthält ihn";
}

std::optional<std::string> dos_path_of(const std::filesystem::path& host_path)
{
    return platform::dos_path_from_host(host_path.string());
}

MemberName member_name_for(const std::filesystem::path& absolute_file, const std::filesystem::path& working_directory)
{
    std::filesystem::path relative = absolute_file.lexically_relative(working_directory);
    // Empty means that no relative path exists, "." that it is the directory itself. The test for
    // empty comes first because begin() must not be dereferenced on an empty path.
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
