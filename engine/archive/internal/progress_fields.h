#pragma once

#include <string_view>

// The progress dialog's fields that the archive engine writes, and its status texts.
namespace engine {

constexpr int field_current_file = 225;
constexpr int field_status = 243;
constexpr int field_remaining_files = 244;
constexpr int button_cipher_des = 275;
constexpr int button_cipher_srotor = 276;
constexpr std::size_t current_file_display_limit = 33;

inline constexpr std::string_view status_encrypting = "Chiffrieren";
inline constexpr std::string_view status_storing = "Speichern";
inline constexpr std::string_view status_copying = "Kopieren";
inline constexpr std::string_view status_decrypting = "Dechiffrieren";
inline constexpr std::string_view status_merging = "Mischen";

}
