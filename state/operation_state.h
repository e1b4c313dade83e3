#pragma once

#include "platform/memory/secret_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The process-wide values through which the dialogs, the progress dialog and
// the engines hand an operation to each other.
namespace state {

// The path values (start_directory, input_path, output_name) hold at most
// this many characters; a longer path is refused, never cut.
constexpr std::size_t path_value_limit = 255;

enum OperationCode : int { operation_none = 0, operation_wipe = 325, operation_encrypt = 326, operation_decrypt = 327 };

struct OperationState {
    int operation_code = operation_none;
    std::uint64_t selection_count = 0;
    std::uint64_t selection_total = 0;
    bool selection_mode = false;
    bool input_is_archive = false;
    bool cipher_des = false;
    bool cipher_srotor = false;
    bool use_des = false;
    bool append_mode = false;
    bool ask_overwrite = false;
    // A member whose pad bytes show a wrong password is not written (the console can turn this off).
    bool password_check = true;
    // A member found damaged (CRC) or decrypted with a wrong password is
    // reported and not written, and the extraction goes on with the next one
    // instead of ending there (the console's way; the desktop ends).
    bool extract_past_damaged_members = false;
    std::string start_directory;    // OEM, ends in "\"
    std::string input_path;
    std::string output_name;        // archive path, or a target directory ending in "\"
    std::string info_path;
    platform::SecretText session_password;    // Windows character set, 1 to 8 characters
    bool abort_flag = false;
    // Receives the listing lines of an archive listing (the decrypt dialog's list box).
    std::function<void(const std::string&)> member_list;
};

OperationState& operation_state();
// Back to the state at program start (tests).
void reset_operation_state();

}
