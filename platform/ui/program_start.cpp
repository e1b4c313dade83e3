#include "platform/ui/program_start.h"

#include "platform/ui/program_manager_window.h"

#include <algorithm>

namespace platform::ui {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    // Only the letters a to z are folded; all other characters must match exactly.
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // The sizes are compared first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// The program's name: the command line up to its first blank.
std::string_view program_of(std::string_view command_line)
{
    std::size_t start = command_line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    command_line.remove_prefix(start);
    // Leading blanks are gone by now, so "  progman.exe /s" gives "progman.exe"; without a further
    // blank the rest is taken whole.
    return command_line.substr(0, command_line.find_first_of(" \t"));
}

bool names_program_manager(std::string_view program)
{
    return same_ignoring_case(program, program_manager_service) || same_ignoring_case(program, "PROGMAN.EXE");
}

}

unsigned start_program(std::string_view command_line, Show)
{
    if (!names_program_manager(program_of(command_line)))
        return start_result::file_not_found;
    return start_program_manager_window() ? start_result::started : start_result::out_of_memory;
}

}
