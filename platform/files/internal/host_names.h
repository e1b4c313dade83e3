#pragma once

#include <optional>
#include <string>
#include <string_view>

// How one name component crosses between the DOS view (code page 850) and
// the host (UTF-8).
namespace platform {

// The host spelling of a DOS name component; nullopt when the host cannot
// hold it as one name ("/", ":", "*", "?", NUL, or empty).
std::optional<std::string> host_name_of(std::string_view oem_component);

// The DOS spelling of a host name, only when it converts back to exactly the
// same host name and holds no DOS separator ("\", ":").
std::optional<std::string> oem_name_of(std::string_view host_name);

// As oem_name_of, with "?" in place of each character that has no DOS form.
std::string oem_name_or_placeholder(std::string_view host_name);

// "dir/name", without doubling the separator after "/".
std::string join_host_path(std::string_view directory, std::string_view name);

}
