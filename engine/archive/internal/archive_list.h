#pragma once

#include <string>

namespace engine {

// Hands the listing line of every member to the operation state's member_list. Always 0.
int list_archive(const std::string& archive_path);

}
