/*
 * Goes through a script section twice: first to count its files for the progress display, then to
 * copy entry by entry until a step returns something other than done.
 */
#include "installer/install_files.h"

#include "installer/copy_step.h"
#include "installer/script_lookups.h"

#include <string>

namespace installer {

std::size_t count_listed_files(std::string_view section)
{
    std::size_t total = 0;
    for (auto entry = find_section(nullptr, section); entry; entry = next_entry(*entry)) {
        std::string source;
        get_field(entry->text(), 1, source);
        // A list section is followed one level deep: its own entries count 1 each, whatever they
        // name. One plain entry and one list of 5 give 6.
        if (!source.empty() && source.front() == '#')
            total += count_entries(find_section(nullptr, std::string_view(source).substr(1)));
        else
            total += 1;
    }
    return total;
}

bool install_files(std::string_view section, CopyEventHandler& handler, CopyDisplay& display)
{
    auto first = find_section(nullptr, section);
    // Returns before the display is told anything, so no copying is announced for a section
    // without entries.
    if (!first)
        return false;
    display.copying_begins(count_listed_files(section));
    int result = copy_result::done;
    for (auto entry = first; entry && result == copy_result::done; entry = next_entry(*entry)) {
        std::string source;
        std::string destination;
        get_field(entry->text(), 1, source);
        get_field(entry->text(), 2, destination);
        result = copy_step(source, destination, handler);
    }
    return result == copy_result::done;
}

}
