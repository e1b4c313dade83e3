#pragma once

#include <optional>
#include <string>
#include <string_view>

// The program's two 8-bit character sets: DOS (OEM, code page 850) for names
// on disk and in archives, Windows (ANSI, code page 1252) for display. Host
// names are UTF-8.
namespace platform {

// OemToAnsi / AnsiToOem: characters without a counterpart become '?'.
std::string oem_to_ansi(std::string_view oem);
std::string ansi_to_oem(std::string_view ansi);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view text);

// Every code page 850 byte has a UTF-8 form.
std::string oem_to_utf8(std::string_view oem);
// nullopt when some character has no code page 850 form (or the UTF-8 is invalid).
std::optional<std::string> utf8_to_oem(std::string_view utf8);
// As above, but characters without an OEM form are shown as '?'.
std::string utf8_to_oem_lossy(std::string_view utf8);

// Code page 1252 has five unassigned bytes; they come out as U+FFFD.
std::string ansi_to_utf8(std::string_view ansi);
std::optional<std::string> utf8_to_ansi(std::string_view utf8);
std::string utf8_to_ansi_lossy(std::string_view utf8);

// AnsiUpper / AnsiLower: letters of code page 1252, including the accented
// ones; "ß" and "ÿ" have no single-byte capital and stay.
std::string ansi_upper(std::string_view ansi);
std::string ansi_lower(std::string_view ansi);
char ansi_upper_char(char c);
char ansi_lower_char(char c);

// Upper-casing for comparisons of OEM names that ignore case.
char oem_upper_char(char c);
char oem_lower_char(char c);
bool oem_equal_ignoring_case(std::string_view a, std::string_view b);

}
