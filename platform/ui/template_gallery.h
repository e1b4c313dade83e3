#pragma once

// Pictures of a program's dialogs for review: each template drawn into a PNG
// file, so that the dialogs can be looked at side by side with their tables.

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform::ui {

// Makes the directory (a host path); false after a message on stderr that
// begins with the program's name.
bool make_gallery_directory(const std::string& host_directory, std::string_view program_name);

// Every loaded template in the state its template gives, without a
// procedure: DIRECTORY/N.png for template N. A child template is shown
// inside a plain top-level window. 0 when every template was drawn; 1
// otherwise (the failures on stderr).
int render_template_gallery(const std::string& host_directory, std::string_view program_name);

// Runs `open`, which shows a modal dialog through its own code; as soon as
// that dialog's loop starts, its picture is written to host_path and the
// dialog is ended with `end_result`. False when no modal dialog came up or
// the picture could not be written.
bool save_modal_dialog_picture(const std::function<void()>& open, const std::string& host_path,
                               MessageResult end_result);

}
