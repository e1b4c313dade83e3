#pragma once

#include <string>

// The program's options, kept in the private settings file "VORLEX20.INI",
// section "VORLEX20".
namespace state {

struct Settings {
    int PW = 1;   // ask before wiping a single file
    int PO = 1;   // ask before overwriting an existing output archive
    int MD = 1;   // MS-DOS matching rule for the selection mask
    int RD = 1;   // remove directories that wiping leaves empty
    int CD = 1;   // create missing directories when decrypting
    int DO = 0;   // only delete instead of wiping
    int UN = 0;   // network drives may hold temporary files
    int NPW = 0;  // wipe a selection without the wipe dialog
    int NPC = 0;  // encrypt a selection without the encrypt dialog
    int EX = 1;   // append the default extension to a name without "."
    int MT = 1;   // let messages through at every progress report
    std::string EXT = "vx2";
};

Settings& settings();
// Ensures the WIN.INI association, then reads every flag and EXT with its default.
void load_settings();
// Reads EXT from the file again (at most three characters, default "vx2").
void reload_extension();
// Writes the eleven flags, and EXT when it passes extension_is_valid; false when EXT was refused.
bool save_settings();
// Every character an ASCII letter or digit; the empty text passes.
bool extension_is_valid(const std::string& extension);

}
