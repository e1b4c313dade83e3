#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// dos_path_from_host, but a name without a DOS form gets "?" in place of the
// characters that have none (for display only: such a path cannot be opened).
std::optional<std::string> dos_path_from_host_with_placeholders(std::string_view host_path);

}
