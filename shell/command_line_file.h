#pragma once

#include <optional>
#include <string>

namespace shell {

// The program's DOS view (OEM) of a file named on the command line as a file
// manager passes it: a host path, absolute or relative to the working
// directory. nullopt when no drive holds it or a name has no DOS form.
std::optional<std::string> command_line_dos_path(const std::string& host_argument);

}
