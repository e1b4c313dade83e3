#pragma once

// Ctrl-C (SIGINT), SIGTERM and a closed terminal (SIGHUP) ask the running
// operation to stop, as the progress dialog's confirmed Cancel does: the
// handler only notes the request; the console's message pump turns it into
// the abort flag, so that temporary files are deleted on the way out. A
// cancelled command says "Abgebrochen." and ends with exit status 130 after
// Ctrl-C, as shells expect of a program that SIGINT stopped, else with 1.
namespace cli {

// Without SA_RESTART, so that a blocked read of a question or password returns.
void install_cancel_handlers();
bool cancel_requested();
// The signal behind the request (SIGINT, SIGTERM, SIGHUP), 0 when none was.
int cancel_signal();
void request_cancel();
void clear_cancel_request();

}
