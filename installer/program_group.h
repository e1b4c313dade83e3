#pragma once

#include "platform/ui/handles.h"

#include <string>
#include <string_view>

// The installer's last step: Program Manager gets a window placement in
// "progman.ini" and, over DDE, a group for every entry of the script's
// section "Gruppe" with the items of the section named like the group.
namespace installer {

// The DDE application and topic of Program Manager.
constexpr std::string_view progman_service = "PROGMAN";

// Writes the placement, then deletes, creates and fills each group; then
// shows the groups without a field 2, creates the first group with one once
// more (Program Manager then has it at the front) and ends the conversation.
// Nothing is sent when the script has no "Gruppe", and nothing after the
// groups when no group could be connected. The outcome is not reported.
void create_program_group(platform::ui::WindowHandle parent);

// progman.ini (Windows directory), section "Settings", key "Window": the
// placement for the screen's size.
bool write_progman_placement();
// "left top right bottom 1": a tenth of the screen off the left, top and
// right edges, two tenths off the bottom.
std::string progman_placement(int screen_width, int screen_height);

// Sets up the conversation when there is none (Program Manager's window is
// then brought to the top, restored and disabled until end_conversation),
// sends delete (when asked) and create for the group. The server, or none.
platform::ui::WindowHandle connect_and_create(std::string_view group, bool delete_first);
// Enables Program Manager's window again, sends the closing command and forgets the server.
void end_conversation();

}
