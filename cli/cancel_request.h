#pragma once

// Ctrl-C (SIGINT), SIGTERM and a closed terminal (SIGHUP) ask the running
// operation to stop, as the progress dialog's confirmed Cancel does: the
// handler only notes the request; the console's message pump turns it into
// the abort flag, so that temporary files are deleted on the way out.
namespace cli {

// Without SA_RESTART, so that a blocked read of a question or password returns.
void install_cancel_handlers();
bool cancel_requested();
void request_cancel();
void clear_cancel_request();

}
