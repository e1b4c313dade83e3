#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <string>

// The insert-disk prompt: a disk's files were not found where they were looked for.
namespace installer {

// Shows the disk's label from the setup script and the directory searched
// (`path`). 2: OK, `path` and `source_directory` hold the confirmed directory
// (at most path_limit characters: the field takes no more, and a longer text
// is refused with a message);
// 1: Cancel; 0: the prompt could not be shown (taken as abort).
int ask_for_disk(char disk, std::string& path);

}
