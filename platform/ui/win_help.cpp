/*
 * Finds a help file, picks a topic by command and hands title and text to the help viewer.
 * Failures take the same path: win_help builds a topic that explains the problem, shows it in the
 * viewer and returns false.
 */
#include "platform/ui/win_help.h"

#include "platform/text_and_time/charset.h"
#include "platform/files/drives.h"
#include "platform/ui/internal/help_file.h"
#include "platform/ui/internal/help_viewer.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::ui {

namespace {

// The old platform's own help on using help; the layer is that platform here.
const std::vector<HelpTopic>& help_on_help()
{
    static const std::vector<HelpTopic> topics = {
        {std::nullopt, "Hilfe benutzen",
         "Das Hilfefenster zeigt links die Themen der Hilfedatei und rechts den Text des gewählten Themas.\n\n"
         "- Ein Klick auf ein Thema zeigt seinen Text.\n"
         "- \"Inhalt\" zeigt das Inhaltsverzeichnis der Hilfedatei.\n"
         "- \"Schließen\" schließt das Hilfefenster.\n\n"
         "In einem Dialog öffnet die Taste F1 oder der Hilfe-Schalter das Thema, das zu diesem Dialog gehört."},
    };
    return topics;
}

// Cuts after the last backslash or colon, so both "C:\APP\X.HLP" and "C:X.HLP" give "X.HLP".
std::string file_name_of(std::string_view dos_path)
{
    size_t separator = dos_path.find_last_of("\\:");
    return std::string(separator == std::string_view::npos ? dos_path : dos_path.substr(separator + 1));
}

bool is_help_on_help(std::string_view dos_path)
{
    std::string name = file_name_of(dos_path);
    // The characters pass through unsigned char, because std::toupper is undefined for negative
    // values, which letters such as umlauts can have in a plain char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return name == "WINHELP.HLP";
}

// The file on disk comes first, so a readable WINHELP.HLP there wins over the built-in topics.
// Those serve only when the path cannot be resolved or the file cannot be read.
std::optional<HelpFile> load(std::string_view dos_path)
{
    Result<std::string> host = host_path(dos_path);
    if (host.ok())
        if (std::optional<HelpFile> file = read_help_file(host.value()))
            return file;
    if (is_help_on_help(dos_path))
        return HelpFile{help_on_help()};
    return std::nullopt;
}

}

bool win_help(WindowHandle, std::string_view help_file_path, unsigned command, std::uint32_t data)
{
    // Quit comes before the path is looked at, so it works with any path and counts as a success
    // even when no viewer is open.
    if (command == help_command::quit) {
        close_help_viewer();
        return true;
    }
    if (command != help_command::context && command != help_command::index)
        return false;

    // The converted names are for display only; load gets the path in its original character set.
    std::string shown_path = oem_to_utf8(help_file_path);
    std::string name = oem_to_utf8(file_name_of(help_file_path));
    std::optional<HelpFile> file = load(help_file_path);
    if (!file) {
        show_help_viewer(name, {},
                         {"Hilfe nicht verfügbar",
                          "Die Hilfedatei \"" + shown_path + "\" kann nicht geöffnet werden.\n\n"
                          "Sie fehlt oder ist keine Hilfedatei. Die Hilfedatei liegt im Verzeichnis des Programms."});
        return false;
    }
    // The index command takes the contents topic and does not use data for the choice; the context
    // command looks data up as a context number.
    const HelpTopic* topic = command == help_command::index ? file->contents() : file->find(data);
    // The file was read, so its topics are still listed beside the message and the user can choose
    // another one.
    if (!topic) {
        show_help_viewer(name, file->topics,
                         {"Thema nicht gefunden",
                          "Die Hilfedatei \"" + shown_path + "\" enthält kein Thema zur Kontextnummer "
                              + std::to_string(data) + "."});
        return false;
    }
    show_help_viewer(name, file->topics, {topic->title, topic->text});
    return true;
}

bool show_help_until_closed(std::string_view help_file_path)
{
    bool shown = win_help({}, help_file_path, help_command::index, 0);
    // The result of win_help is kept from before the wait, so closing the viewer does not change
    // it.
    wait_until_help_viewer_closed();
    return shown;
}

}
