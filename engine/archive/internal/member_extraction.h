#pragma once

#include "engine/archive/internal/output_file.h"

namespace engine {

// Extracts the member in current_header (archive_in stands behind its basic
// header) into `destination`, the operation's target directory output_name.
// On return archive_in stands at the next member's header, or the abort flag
// is set.
void extract_member(ExtractionTarget& destination);

}
