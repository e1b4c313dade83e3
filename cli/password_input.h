#pragma once

#include "cli/terminal.h"

namespace cli {

// Reads the operation's password into session_password (Windows character
// set, 1 to 8 characters): the first line of standard input when that is not
// a terminal, otherwise typed on the terminal without echo, twice when
// `confirm`. 0 on success; else the message shown (password_missing, or
// passwords_differ when they differ), or -1 when nothing could be read at
// all, it is longer than 8 characters, or it has characters outside the
// Windows character set (each said on the error stream).
int read_session_password(Terminal& terminal, bool confirm);

}
