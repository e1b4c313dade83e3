/*
 * Keeps a single signal-safe flag that the handlers and the program itself set and the rest polls;
 * the first request wins until it is cleared.
 */
#include "cli/cancel_request.h"

#include <csignal>

namespace cli {

namespace {

// The signal that asked first; -1 for a request of the program itself.
volatile std::sig_atomic_t requested = 0;

extern "C" void note_cancel(int signal_number)
{
    if (requested == 0)
        requested = signal_number;
}

}

void install_cancel_handlers()
{
    struct sigaction action {};
    action.sa_handler = note_cancel;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool cancel_requested()
{
    return requested != 0;
}

int cancel_signal()
{
    // The program's own request is stored as -1 and has no signal, so it yields 0.
    return requested > 0 ? requested : 0;
}

void request_cancel()
{
    if (requested == 0)
        requested = -1;
}

void clear_cancel_request()
{
    requested = 0;
}

}
