#pragma once

// The controls of the file information dialog's template 10
// (resources/vorlex20/dialogs/10.dlg).
namespace dialogs::file_information_id {

constexpr int template_number = 10;

constexpr int path = 225;
constexpr int size = 228;
constexpr int date = 229;
constexpr int description = 230;
constexpr int archive_attribute = 281;
constexpr int system_attribute = 282;
constexpr int hidden_attribute = 283;
constexpr int read_only_attribute = 284;
constexpr int encrypted = 278;
constexpr int cipher_des = 275;
constexpr int cipher_srotor = 276;
constexpr int ok = 1;

// The path is shown shortened to this many characters.
constexpr int shown_path_limit = 45;

}
