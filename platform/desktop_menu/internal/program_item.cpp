/*
 * Builds the text of a desktop entry from a program item whose paths are DOS paths in the Windows
 * character set. item_desktop_entry translates the program's path for the host, chooses the
 * command line and terminal setting by the file name, looks for a picture and escapes the values.
 * An item without a program name or a host path gives no entry. Writing the text to a file is left
 * to the caller.
 */
#include "platform/desktop_menu/internal/program_item.h"

#include "platform/desktop_menu/desktop_entry_text.h"
#include "platform/desktop_menu/internal/shown_text.h"
#include "platform/files/drives.h"
#include "platform/text_and_time/charset.h"

#include <sys/stat.h>

namespace platform::desktop_menu {

namespace {

// The name behind the path's last "\" or ":"; "/" belongs to DOS names here.
std::string_view name_part(std::string_view dos_path)
{
    // "C:\APP\A.EXE" and "C:A.EXE" both give "A.EXE"; a path that ends in a separator gives an
    // empty name.
    std::size_t separator = dos_path.find_last_of("\\:");
    return separator == std::string_view::npos ? dos_path : dos_path.substr(separator + 1);
}

// The ending must be given in lower case, as only the text is lowered.
bool ends_with_ignoring_case(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && ansi_lower(text.substr(text.size() - ending.size())) == ending;
}

std::optional<std::string> host_of(std::string_view ansi_dos_path, bool may_be_missing)
{
    // host_path is given the name in the OEM character set, hence the conversion.
    Result<std::string> host = host_path(ansi_to_oem(ansi_dos_path), may_be_missing);
    if (!host.ok())
        return std::nullopt;
    return host.value();
}

std::string directory_of(const std::string& host_path)
{
    std::size_t slash = host_path.rfind('/');
    // For a file directly below the root the slash itself is the directory: "/a" gives "/", not an
    // empty text.
    return slash == 0 ? "/" : host_path.substr(0, slash);
}

// The PNG of the same base name beside the icon file ("VORLEX20.EXE" and
// "vorlex20" both find vorlex20.png), found as the program finds typed names.
std::optional<std::string> icon_picture(std::string_view icon_path)
{
    std::string_view name = name_part(icon_path);
    // Keeps its last "\" or ":", so the base name can be appended directly.
    std::string_view directory = icon_path.substr(0, icon_path.size() - name.size());
    std::size_t dot = name.rfind('.');
    // A dot at the very front starts no ending: ".abc" stays whole, while "VORLEX20.EXE" becomes
    // "VORLEX20".
    std::string_view base = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    if (base.empty())
        return std::nullopt;
    std::optional<std::string> picture = host_of(std::string(directory) + std::string(base) + ".png", false);
    struct stat status {};
    if (!picture || ::stat(picture->c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return picture;
}

}

std::string item_title(const ProgramItem& item)
{
    // A title that would show as nothing is replaced by the program's file name.
    if (!shown_text(item.title).empty())
        return item.title;
    return std::string(name_part(item.program));
}

std::optional<std::string> item_desktop_entry(const ProgramItem& item, std::string_view category)
{
    if (name_part(item.program).empty())
        return std::nullopt;
    // The program's file may still be missing when its entry is made.
    std::optional<std::string> program = host_of(item.program, true);
    if (!program)
        return std::nullopt;

    bool help_file = ends_with_ignoring_case(name_part(item.program), ".hlp");
    // The whole name must match, in whatever case; with an ending such as ".exe" it does not.
    bool console = ansi_lower(name_part(item.program)) == "vorlex-cli";
    // A help file is opened by the vorlex20 in its own directory: "/x/a.hlp" gives "/x/vorlex20"
    // --help-viewer "/x/a.hlp", with both paths quoted.
    std::string command_line = help_file ? quoted_exec_argument(directory_of(*program) + "/vorlex20")
                                               + " --help-viewer " + quoted_exec_argument(*program)
                                         : quoted_exec_argument(*program);
    std::optional<std::string> icon = icon_picture(item.icon_path.empty() ? item.program : item.icon_path);
    // Without a picture the icon is a name that the desktop looks up in its icon theme.
    if (!icon)
        icon = help_file ? "help-browser" : console ? "utilities-terminal" : "application-x-executable";

    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + key_file_string(shown_text(item_title(item))) + "\n"
           "Exec=" + key_file_string(command_line) + "\n"
           "Icon=" + key_file_string(*icon) + "\n"
           "Terminal=" + std::string(console ? "true" : "false") + "\n"
           "Categories=" + std::string(category) + ";\n";
}

}
