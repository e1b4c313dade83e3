#pragma once

#include <string_view>

// Hooks through which a test drives the real program from outside, by the
// environment. Only builds with tests have them; elsewhere they do nothing.
namespace platform::faults {

// When VORLEX_TEST_PAUSE names this point, the process stops itself
// (SIGSTOP) the first time it gets here, so that a test can signal or kill it
// at a known moment and then let it go on (SIGCONT).
void pause_point(std::string_view point);

// VORLEX_TEST_NAMED_TEMP_FILES set: temporary files get names even where the
// file system could make them without, as on file systems that cannot.
bool named_temp_files_forced();

}
