#pragma once

namespace cli {

// Reads the options the console uses (CD, DO, RD, MT, UN) from the settings
// file as the desktop does, with the same defaults. Unlike the desktop's
// start-up it registers no archive association in WIN.INI: that names the
// desktop program, and an existing entry is never replaced.
void load_console_settings();

}
