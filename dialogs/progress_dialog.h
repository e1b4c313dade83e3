#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The progress dialog (template 7): it starts the operation in
// operation_code by itself once it is on screen, is the surface the engines
// report on, animates two runners, guards Cancel with a confirmation, shows
// how the operation ended and closes on OK.
namespace dialogs {

bool RUNNERDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                   platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Runs the operation of operation_code inside the modal progress dialog,
// parented to `parent`; returns when the user has pressed OK. Always 0.
int run_progress_dialog(platform::ui::WindowHandle parent);

// The progress dialog while it exists; afterwards its old handle, until the
// next one replaces it.
platform::ui::WindowHandle progress_dialog();

}
