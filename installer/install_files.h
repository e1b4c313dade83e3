#pragma once

#include "installer/copy_events.h"

#include <cstddef>
#include <string_view>

// The copy of everything the setup script's install section lists.
namespace installer {

constexpr std::string_view install_section = "Install";

// What the progress dialog shows when the copying begins.
class CopyDisplay {
public:
    virtual ~CopyDisplay() = default;
    // Line 1 announces the copying; the bar's range becomes `total` entries.
    virtual void copying_begins(std::size_t total) = 0;
};

// Runs `copy_step` for each entry of the section (field 1 the source, field
// 2 the destination) until one fails. True when every entry was copied;
// false when one failed or was ended, or when the section is missing or empty.
bool install_files(std::string_view section, CopyEventHandler& handler, CopyDisplay& display);

// The number of files the section lists: each entry counts 1, one that
// names a list section counts that section's entries (0 when it is missing).
std::size_t count_listed_files(std::string_view section);

}
