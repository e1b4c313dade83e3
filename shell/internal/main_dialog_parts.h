#pragma once

#include "platform/ui/handles.h"

#include <string>

// What the main dialog's surface and its operation commands share.
namespace shell {

// Field text in the Windows character set, at most max_path_length characters.
std::string read_field(platform::ui::WindowHandle dialog, int id);
constexpr int max_path_length = 255;

// The commands of the cipher and status radio buttons and of Enter.
void select_des(platform::ui::WindowHandle dialog);
void select_srotor(platform::ui::WindowHandle dialog);
void show_status_original(platform::ui::WindowHandle dialog);
void show_status_encrypted(platform::ui::WindowHandle dialog);
void refresh_selection_status(platform::ui::WindowHandle dialog);
void list_typed_input(platform::ui::WindowHandle dialog);

// Back to the starting look after an operation: nothing chosen, DES, the current directory relisted.
void reset_after_operation(platform::ui::WindowHandle dialog);

// The current drive's current directory (OEM), ending in "\".
std::string current_directory_with_separator();

// The operation commands (main_dialog_operations.cpp).
void encrypt_command(platform::ui::WindowHandle dialog);
void decrypt_command(platform::ui::WindowHandle dialog);
void wipe_command(platform::ui::WindowHandle dialog);
void select_files_command(platform::ui::WindowHandle dialog);

}
