#pragma once

#include "platform/text_and_time/string_table.h"

namespace resources {

// The main program's string table, loaded once. Tests may remove entries to
// drive the paths on which a string cannot be loaded.
platform::StringTable& vorlex20_strings();

}
