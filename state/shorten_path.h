#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace state {

// A path made to fit `limit` characters for display: directory components are
// replaced by ".." from the left; the file name is always kept whole.
std::string shorten_path(std::string_view path, std::size_t limit);

}
