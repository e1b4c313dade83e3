#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The progress dialog (template 7): it starts the operation in
// operation_code by itself once it is on screen, is the surface the engines
// report on, animates two runners, guards Cancel with a confirmation, shows
// how the operation ended and closes on OK.
namespace dialogs {

namespace progress_dialog_id {
constexpr int template_number = 7;

constexpr int current_file = 225;
constexpr int archive_file = 226;
constexpr int status = 243;
constexpr int remaining_files = 244;
constexpr int bytes_remaining = 245;
constexpr int bytes_done = 246;
constexpr int file_bytes_done = 247;
constexpr int overall_percent = 248;
constexpr int file_percent = 249;
constexpr int file_gauge = 250;
constexpr int overall_gauge = 251;
constexpr int cipher_des = 275;
constexpr int cipher_srotor = 276;
constexpr int left_picture = 905;
constexpr int right_picture = 906;
constexpr int ok = 1;
constexpr int cancel = 2;

constexpr unsigned start_timer = 332;
}

namespace progress_command {
constexpr int run_wipe = 325;
constexpr int run_encryption = 326;
constexpr int run_extraction = 327;
constexpr int animation_step = 330;
constexpr int show_success = 334;
constexpr int show_cancelled = 335;
}

bool RUNNERDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message,
                   platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Runs the operation of operation_code inside the modal progress dialog,
// parented to `parent`; returns when the user has pressed OK. Always 0.
int run_progress_dialog(platform::ui::WindowHandle parent);

// The progress dialog while it exists; afterwards its old handle, until the
// next one replaces it.
platform::ui::WindowHandle progress_dialog();

}
