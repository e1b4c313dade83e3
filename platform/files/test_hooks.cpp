/*
 * Lets environment variables stop the process or force named temporary files, when
 * VORLEX_TEST_HOOKS is defined.
 */
#include "platform/files/test_hooks.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace platform::faults {

#ifdef VORLEX_TEST_HOOKS

void pause_point(std::string_view point)
{
    // One flag serves all points: after the first stop, none stops again.
    static bool paused = false;
    const char* wanted = std::getenv("VORLEX_TEST_PAUSE");
    if (paused || !wanted || point != wanted)
        return;
    paused = true;
    std::raise(SIGSTOP);
}

bool named_temp_files_forced()
{
    return std::getenv("VORLEX_TEST_NAMED_TEMP_FILES") != nullptr;
}

#else

void pause_point(std::string_view) { }

bool named_temp_files_forced() { return false; }

#endif

}
