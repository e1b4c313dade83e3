/*
 * Saves the installer's dialogs and messages as picture files by calling the same functions an
 * installation uses. The script is compiled and kept first and the window and classes are made
 * next, because the dialogs draw on both. A table pairs each file name with a function that saves
 * it: modal dialogs go through save_modal_dialog_picture, while the progress dialog is opened,
 * filled and closed by hand. A failed picture or icon sets the result to 1 but does not stop the
 * rest.
 */
#include "installer/installer_gallery.h"

#include "installer/copy_error_dialog.h"
#include "installer/disk_dialog.h"
#include "installer/install_directories.h"
#include "installer/installer_dialog_controls.h"
#include "installer/installer_texts.h"
#include "installer/installer_window.h"
#include "installer/progress_bar.h"
#include "installer/progress_dialog.h"
#include "installer/script_loading.h"
#include "installer/script_lookups.h"
#include "installer/script_paths.h"
#include "installer/start_dialog.h"
#include "installer/static_text.h"

#include "resources/install/install_resources.h"

#include "platform/ui/template_gallery.h"
#include "platform/ui/window_picture.h"

#include <cstdio>
#include <fstream>
#include <functional>

namespace installer {

using namespace platform::ui;

namespace {

constexpr std::string_view program_name = "install";

// Either failure is told on stderr and ends the gallery before a picture is tried.
bool prepare_windows(std::string_view script_bytes)
{
    std::optional<SetupScript> script = compile_script(script_bytes);
    if (!script || !keep_script(std::move(*script))) {
        std::fputs("install: the setup script for the pictures cannot be compiled\n", stderr);
        return false;
    }
    if (!register_installer_window_class() || !create_installer_window() || !register_static_text_class()
        || !register_progress_bar_class()) {
        std::fputs("install: the installer's windows cannot be made\n", stderr);
        return false;
    }
    // The colour pair is fixed here, so the pictures do not depend on the display.
    choose_progress_bar_colours(false);
    return true;
}

// The path the copy asks for when disk 1 is missing: its directory below the source directory.
std::string disk_path(char disk)
{
    std::string path;
    disk_directory(disk, path);
    return path;
}

// The file the progress dialog names while it copies: the first entry of the first list.
std::string first_copied_label()
{
    std::string install;
    std::string label;
    auto entry = find_section(nullptr, installer_string(string_id::install_section));
    // Field 1 must be "#" followed by a section name: "#files" leads to the section "files", whose
    // first entry gives its field 2 as the label. Without such a field the empty label is
    // returned.
    if (!entry || !get_field(entry->text(), 1, install) || install.empty() || install[0] != '#')
        return label;
    if (auto list = find_section(nullptr, install.substr(1)))
        get_field(list->text(), 2, label);
    return label;
}

bool save_progress_picture(const std::string& path)
{
    open_progress(installer_window());
    set_progress_line(progress_dialog_id::line_1, "%s", installer_string(string_id::copying_file).c_str());
    set_progress_line(progress_dialog_id::line_2, installer_string(string_id::copying_from).c_str(),
                      first_copied_label().c_str());
    // Position 1 of range 3 shows as 33%, by integer division.
    set_progress_range(3);
    set_progress_position(1);
    // The picture is taken while the dialog is open; keeping the result lets the dialog be closed
    // after a failure too.
    bool saved = save_window_picture(progress_window(), path);
    close_progress();
    return saved;
}

// The installer's icons as they are stored: DIRECTORY/icon-NAME.png.
bool save_icons(const std::string& directory)
{
    bool all = true;
    for (const resources::install::EmbeddedPicture& icon : resources::install::pictures()) {
        std::string path = directory + "icon-" + std::string(icon.name) + ".png";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(icon.png.data(), static_cast<std::streamsize>(icon.png.size()));
        // Closing flushes the stream, so the test below also sees a write error that shows only
        // then.
        out.close();
        if (!out) {
            std::fprintf(stderr, "install: %s cannot be written\n", path.c_str());
            all = false;
        }
    }
    return all;
}

}

int render_installer_gallery(const std::string& host_directory, std::string_view script_bytes)
{
    // The short circuit matters: without the directory no window is made, and without the windows
    // no picture is tried.
    if (!make_gallery_directory(host_directory, program_name) || !prepare_windows(script_bytes))
        return 1;
    // A DOS form of the directory the pictures go to, as the source directory
    // from which the disks would be read.
    install_directories().source_directory = "H:\\VORLEX20";
    const std::string directory = host_directory + "/";
    struct Picture {
        std::string name;
        std::function<bool(const std::string& path)> save;
    };
    // Turns a blocking dialog call and the result to end it with into a function that takes only
    // the path, the form the table needs. Both are captured by copy, because the returned function
    // outlives this call.
    auto modal = [](std::function<void()> open, MessageResult end) {
        return [open, end](const std::string& path) { return save_modal_dialog_picture(open, path, end); };
    };
    const Picture pictures[] = {
        { "11.png", modal([] { run_start_dialog(installer_window()); }, 2) },
        { "16.png", modal([] {
              // Works out the path when the picture is taken, after the source directory has been
              // set above.
              std::string path = disk_path('1');
              ask_for_disk('1', path);
          }, 1) },
        // No target directory yet: its drive cannot be measured, so the write
        // error carries the advice for a full drive, the longest text the dialog shows.
        { "19.png", modal([] { report_copy_error(29, "H:\\VORLEX\\VORLEX2G.HLP"); }, 1) },
        { "400.png", save_progress_picture },
        { "message-432.png", modal([] { confirm_end(string_id::confirm_end); }, 7) },
        { "message-435.png", modal([] { show_warning(string_id::not_enough_space); }, 1) },
        { "message-438.png", modal([] { show_installer_message(string_id::complete, false); }, 1) },
        { "message-372.png", modal([] { show_installer_message(string_id::script_not_found, true); }, 1) },
    };
    // The result only goes from 0 to 1, so a later success does not hide an earlier failure.
    int result = save_icons(directory) ? 0 : 1;
    for (const Picture& picture : pictures) {
        if (!picture.save(directory + picture.name)) {
            std::fprintf(stderr, "install: %s%s cannot be written\n", directory.c_str(), picture.name.c_str());
            result = 1;
        }
    }
    return result;
}

}
