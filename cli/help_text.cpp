/*
 * Builds the finished German texts that run_console shows for help, version and wrong calls. The
 * program help is assembled from the command list, and a command's help from that command's own
 * synopsis, description and options, so a new command or option appears without a change here.
 * Both lay out their tables through one column helper and end with the same list of exit statuses.
 * Nothing is written or kept here; the caller picks the stream.
 */
#include "cli/help_text.h"

#include <algorithm>

namespace cli {

namespace {

// Rows of two columns, the first padded to the widest one.
std::string two_columns(const std::vector<std::pair<std::string, std::string>>& rows)
{
    // Widths count bytes, so the second column lines up as long as the first is ASCII. For "-h,
    // --help" (10) and "--version" (9) the width is 10, and the gaps are 2 and 3 spaces.
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    std::string text;
    for (const auto& row : rows)
        text += "  " + row.first + std::string(width - row.first.size() + 2, ' ') + row.second + "\n";
    return text;
}

// Shared by both help texts; it has to agree with what run_console returns, such as 130 after
// SIGINT.
const char* const exit_statuses = "Rückgabewert:\n"
                                   "  0    erledigt, kein Fehler gemeldet\n"
                                   "  1    ein Fehler wurde gemeldet, oder abgebrochen durch SIGTERM oder ein\n"
                                   "       geschlossenes Terminal\n"
                                   "  2    falscher Aufruf: unbekannter Befehl oder Option, fehlende oder\n"
                                   "       unbrauchbare Angaben; nichts wurde geändert\n"
                                   "  130  abgebrochen mit Strg-C (SIGINT)\n";

}

std::string program_help(const std::vector<std::unique_ptr<Command>>& commands)
{
    std::string text = "Aufruf: vorlex-cli BEFEHL [OPTION...] [ARGUMENT...]\n"
                       "       vorlex-cli --help | --version\n"
                       "Verschlüsselt Dateien in Archive (DES oder Z-Uvore), packt sie aus und vernichtet\n"
                       "Dateien.\n\nBefehle:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& command : commands)
        rows.emplace_back(std::string(command->name()), std::string(command->summary()));
    text += two_columns(rows);
    text += "\nOptionen:\n";
    text += two_columns({ { "-h, --help", "diese Hilfe zeigen (nach einem Befehl: seine Hilfe)" },
                          { "--version", "Name und Version zeigen" } });
    text += "\nDas Passwort kommt aus der ersten Zeile der Standardeingabe oder wird am Terminal\n"
            "erfragt; nie aus einem Argument.\n"
            "Hilfe zu einem Befehl: vorlex-cli BEFEHL --help\n\n";
    text += exit_statuses;
    return text;
}

std::string command_help(const Command& command)
{
    std::string text = "Aufruf: vorlex-cli " + std::string(command.synopsis()) + "\n"
                       + std::string(command.description()) + "\n\nOptionen:\n";
    std::vector<std::pair<std::string, std::string>> rows;
    for (const OptionSpec& option : command.options())
        rows.emplace_back(option_in_help(option), std::string(option.help));
    // Not taken from the command's options, since run_console answers it before they are parsed.
    // It also keeps the table from being empty for a command without options.
    rows.emplace_back("-h, --help", "diese Hilfe zeigen");
    text += two_columns(rows);
    text += "\n";
    text += exit_statuses;
    return text;
}

std::string version_text()
{
    return "vorlex-cli 2.0\n"
           "Vorlex ist freie Software.\n";
}

std::string help_hint(const Command* command)
{
    return command ? "Mehr mit »vorlex-cli " + std::string(command->name()) + " --help«.\n"
                   : std::string("Mehr mit »vorlex-cli --help«.\n");
}

}
