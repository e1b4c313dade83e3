#pragma once

#include "state/operation_state.h"

// The controls of the progress dialog's template 7
// (resources/vorlex20/dialogs/7.dlg) and the commands it handles.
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

// The dialog starts the work by sending itself the operation's code as a command.
namespace progress_command {
constexpr int run_wipe = state::operation_wipe;
constexpr int run_encryption = state::operation_encrypt;
constexpr int run_extraction = state::operation_decrypt;
constexpr int animation_step = 330;
constexpr int show_success = 334;
constexpr int show_cancelled = 335;
}

}
