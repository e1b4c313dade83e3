/*
 * Builds the program groups by sending commands to Program Manager in one DDE conversation.
 * create_program_group walks the script's group entries; the first connection made by
 * connect_and_create is kept in conversation() and shared by the later groups. Each group is
 * created and filled before the next, since an item goes into the group made last. Once connected,
 * end_conversation has to run, because Program Manager's window stays disabled until then.
 */
#include "installer/program_group.h"

#include "installer/dde_client.h"
#include "installer/group_commands.h"
#include "installer/install_directories.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/progress_dialog.h"
#include "installer/script_lookups.h"
#include "installer/script_paths.h"

#include "platform/settings_files/profile.h"
#include "platform/ui/window_system.h"

#include <cstdio>
#include <optional>

namespace installer {

using namespace platform::ui;
namespace line = progress_dialog_id;

namespace {

// A command that could not be built arrives without a value and is not sent.
void send(const std::optional<std::string>& command)
{
    if (command)
        dde_execute(conversation().progman_window, *command);
}

std::string field(std::string_view entry, int n)
{
    std::string text;
    get_field(entry, n, text);
    return text;
}

// The target directory, "\" and the name part of the script's path.
std::string installed_path(std::string_view script_path)
{
    std::string path = install_directories().target_directory;
    path += '\\';
    path.append(name_part(script_path));
    return path;
}

// One add-item command per entry of the group's own section.
void add_items(const std::string& group)
{
    // An entry holds the title, the program's path, an icon path and an icon index. Without field
    // 3 the icon path is empty; without field 4 the index is 0. Program and icon are both looked
    // for in the target directory, whatever directory the script names.
    for (std::optional<ScriptEntry> item = find_section(nullptr, group); item; item = next_entry(*item)) {
        std::string_view entry = item->text();
        std::string title = field(entry, 1);
        std::string icon;
        std::string icon_path = get_field(entry, 3, icon) ? installed_path(icon) : std::string();
        std::string index;
        int icon_index = get_field(entry, 4, index) ? static_cast<int>(parse_number(index)) : 0;
        set_progress_line(line::line_3, "%s", title.c_str());
        send(add_item_command(installed_path(field(entry, 2)), title, icon_path, icon_index));
    }
}

// A group whose name is too long for its commands is left out whole, so
// that its items never land in the group made before it.
bool group_commands_fit(std::string_view group)
{
    // The commands are built only to see whether both exist; connect_and_create builds them again
    // to send them.
    return delete_group_command(group) && create_group_command(group);
}

void show_unmarked_groups(std::optional<ScriptEntry> first)
{
    for (std::optional<ScriptEntry> entry = first; entry; entry = next_entry(*entry)) {
        std::string mark;
        if (!get_field(entry->text(), 2, mark) || mark.empty())
            send(show_group_command(field(entry->text(), 1)));
    }
}

void create_first_marked_group_again(std::optional<ScriptEntry> first)
{
    for (std::optional<ScriptEntry> entry = first; entry; entry = next_entry(*entry)) {
        std::string mark;
        // The create command goes out without a delete, which would remove the items just added.
        if (get_field(entry->text(), 2, mark)) {
            send(create_group_command(field(entry->text(), 1)));
            return;
        }
    }
}

}

void create_program_group(WindowHandle parent)
{
    // Written before the section is looked up, so the placement is set even when the script lists
    // no groups.
    write_progman_placement();
    std::optional<ScriptEntry> first = find_section(nullptr, installer_string(string_id::group_section));
    if (!first)
        return;
    open_progress(parent);
    set_progress_line(line::line_1, "%s", installer_string(string_id::creating_group).c_str());
    // The range is one step per entry, and groups left out advance the bar too, so it still
    // reaches its end.
    set_progress_range(static_cast<std::uint16_t>(count_entries(first)));
    for (std::optional<ScriptEntry> entry = first; entry; entry = next_entry(*entry)) {
        std::string group = field(entry->text(), 1);
        set_progress_line(line::line_2, "%s", group.c_str());
        // When no connection is made the items are skipped, and the next entry tries to connect
        // again.
        if (group_commands_fit(group) && connect_and_create(group, true))
            add_items(group);
        advance_progress(1);
    }
    if (conversation().progman_window) {
        show_unmarked_groups(first);
        create_first_marked_group_again(first);
        end_conversation();
    }
    close_progress();
}

bool write_progman_placement()
{
    std::string value = progman_placement(get_system_metrics(SystemMetric::ScreenWidth),
                                          get_system_metrics(SystemMetric::ScreenHeight));
    return platform::write_private_profile_string("Settings", "Window", value, "progman.ini");
}

std::string progman_placement(int screen_width, int screen_height)
{
    char value[64];
    // Integer division cuts the tenths: a screen of 1024 by 768 has tenths of 102 and 76, which
    // gives "102 76 922 616 1".
    std::snprintf(value, sizeof value, "%d %d %d %d 1", screen_width / 10, screen_height / 10,
                  screen_width - screen_width / 10, screen_height - 2 * (screen_height / 10));
    return value;
}

WindowHandle connect_and_create(std::string_view group, bool delete_first)
{
    Conversation& talk = conversation();
    // The stored handle tells whether a conversation is open, so the window is raised and disabled
    // once, not for each group.
    if (!talk.progman_window) {
        talk.progman_window = dde_initiate(progman_service, progman_service);
        if (!talk.progman_window)
            return {};
        bring_window_to_top(talk.progman_window);
        show_window(talk.progman_window, Show::Restore);
        enable_window(talk.progman_window, false);
    }
    // Deleting first keeps the items of an earlier installation from staying in the group.
    if (delete_first)
        send(delete_group_command(group));
    send(create_group_command(group));
    return talk.progman_window;
}

void end_conversation()
{
    Conversation& talk = conversation();
    enable_window(talk.progman_window, true);
    dde_execute(talk.progman_window, close_command());
    // Cleared only after the calls above, which need the handle. Once it is empty, a later
    // connect_and_create starts a new conversation.
    talk.progman_window = {};
    talk.initiate_reply = {};
}

}
