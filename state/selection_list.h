#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The set of files an operation works on, and the name and size tables the
// engines walk by index. The list owns its entries; the tables are built from
// it right before an operation.
namespace state {

struct SelectionEntry {
    std::string name;            // full path, or an archive member name (OEM)
    std::uint64_t size = 0;
};

using SelectionList = std::vector<SelectionEntry>;

// The current list, or nullptr when none exists.
SelectionList* selection_list();

// Replaces the list by `count` (at least one) empty entries, in order. nullptr
// after message no_memory when memory runs out.
SelectionList* create_selection_list(std::size_t count);
void free_selection_list();

// A list of one entry for the file in input_path: its full path (OEM) and
// selection_total as its size. 0 after message list_allocation_failed or open_failed.
int select_single_file();

// The sizes of every entry added up; 0 when no list exists.
std::uint64_t sum_selection();

// Rebuilds the tables: entry i is entry i's name without its first
// `prefix_length` characters, and its size. The count, 0 when no list exists.
std::size_t build_operation_tables(std::size_t prefix_length);
const std::vector<std::string>& name_table();
const std::vector<std::uint64_t>& size_table();

}
