#pragma once

#include <string>
#include <string_view>

// The numbers of the installer's strings (resources/install/strings.txt).
// Some of them are names the installer looks up in its setup script.
namespace installer {

namespace string_id {
constexpr int copying_from = 317;         // "Kopieren von  %s"
constexpr int copying_file = 319;
constexpr int disks_section = 329;        // "Disketten"
constexpr int install_section = 332;      // "Install"
constexpr int group_section = 354;        // "Gruppe"
constexpr int disk_space_low = 359;
constexpr int script_not_found = 372;
constexpr int not_enough_memory = 393;
constexpr int creating_group = 431;
constexpr int confirm_end = 432;
constexpr int error_caption = 433;        // "Installationsfehler"
constexpr int space_needed = 434;         // "Platz.min"
constexpr int not_enough_space = 435;
constexpr int script_name = 436;          // "vorlex20.inf"
constexpr int proposed_target = 437;      // "Daten.Dir"
constexpr int complete = 438;
constexpr int path_too_long = 439;         // a path typed into a dialog, refused
constexpr int dos_error = 20000;          // "DOS Fehler #%d"; 20000 + code is that code's text
constexpr int network_error = 20032;      // also every code above 32
}

// The caption of the installer's messages, a text of the program itself.
constexpr std::string_view message_caption = "Vorlex Installation";

// The string (Windows text), empty when the table lacks it.
std::string installer_string(int id);

}
