/*
 * Installs the cancel handlers, then runs the console program on the process's own terminal and
 * arguments.
 */
#include "cli/cancel_request.h"
#include "cli/command.h"
#include "cli/terminal.h"

int main(int argc, char** argv)
{
    cli::install_cancel_handlers();
    cli::SystemTerminal terminal;
    return cli::run_console({ argv + 1, argv + argc }, terminal);
}
