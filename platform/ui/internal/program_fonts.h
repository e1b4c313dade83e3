#pragma once

#include <string>

// The font files the program draws with, loaded by path so that every
// machine renders the same pixels.
namespace platform::ui {

constexpr const char* dejavu_sans_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* dejavu_sans_mono_file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Once per process, after the window system started; false when a file is missing.
bool load_program_fonts();
// The family names under which the files were registered ("DejaVu Sans", ...).
std::string proportional_family();
std::string fixed_pitch_family();

}
