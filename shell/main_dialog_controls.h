/*
 * Gives the numbers by which the main dialog, its operations and the main window address the same
 * controls and commands; menu items such as Encrypt and Exit carry the ids of the matching
 * buttons.
 */
#pragma once

// The controls of the main dialog's template 1 (resources/vorlex20/dialogs/1.dlg)
// and the commands it carries out besides its controls' own.
namespace shell {

namespace main_dialog_id {
constexpr int template_number = 1;
// In dialog units, not pixels: the main window multiplies the width by the horizontal base unit
// and divides by 4, the height by the vertical one and divides by 8. Base units 8 and 16 make 478
// x 390 pixels.
constexpr int width_units = 239;
constexpr int height_units = 195;

constexpr int enter = 1;
constexpr int input_field = 225;
constexpr int output_field = 226;
constexpr int current_directory = 227;
constexpr int file_size = 228;
constexpr int file_date = 229;
constexpr int status_line = 230;
constexpr int file_list = 300;
constexpr int directory_list = 301;
constexpr int select_files = 207;
constexpr int encrypt = 201;
constexpr int decrypt = 200;
constexpr int wipe = 204;
constexpr int setup = 202;
constexpr int exit = 214;
constexpr int status_selection = 290;
constexpr int status_original = 277;
constexpr int status_encrypted = 278;
constexpr int cipher_des = 275;
constexpr int cipher_srotor = 276;
}

namespace main_command {
constexpr int user_password = 59;
constexpr int about = 57;
constexpr int help_contents = 998;
constexpr int help_select = 58;
constexpr int help_encrypt = 52;
constexpr int help_decrypt = 53;
constexpr int help_wipe = 54;
constexpr int help_using_help = 56;
constexpr int help_main_window = 900;
// Sent by the main window at start-up, with a pointer to the file's DOS path in the long
// parameter.
constexpr int command_line = 333;
}

// Help contexts of the help file.
namespace help_context {
constexpr unsigned select = 107;
constexpr unsigned encrypt = 108;
constexpr unsigned decrypt = 109;
constexpr unsigned wipe = 110;
constexpr unsigned main_window = 120;
}

}
