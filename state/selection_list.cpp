/*
 * Keeps one process-wide list of selected files and turns it into two parallel tables, one of
 * names and one of sizes. The list comes first, from select_single_file or from a caller filling
 * the entries behind the pointer that create_selection_list returns. build_operation_tables then
 * copies it, so later changes to the list don't reach the tables until it runs again.
 */
#include "state/selection_list.h"

#include "platform/files/file.h"
#include "state/messages.h"
#include "state/operation_state.h"

#include <memory>
#include <new>

namespace state {

namespace {

std::unique_ptr<SelectionList>& current_list()
{
    static std::unique_ptr<SelectionList> list;
    return list;
}

std::vector<std::string>& names()
{
    static std::vector<std::string> table;
    return table;
}

std::vector<std::uint64_t>& sizes()
{
    static std::vector<std::uint64_t> table;
    return table;
}

}

SelectionList* selection_list()
{
    return current_list().get();
}

SelectionList* create_selection_list(std::size_t count)
{
    // The old list goes first: pointers obtained from selection_list() become invalid here, and a
    // failed allocation leaves no list at all instead of the old one.
    free_selection_list();
    try {
        current_list() = std::make_unique<SelectionList>(count == 0 ? 1 : count);
    } catch (const std::bad_alloc&) {
        show_message(message::no_memory);
        return nullptr;
    }
    return current_list().get();
}

void free_selection_list()
{
    current_list().reset();
}

int select_single_file()
{
    SelectionList* list = create_selection_list(1);
    // create_selection_list has already shown no_memory by now, so this failure produces two
    // messages.
    if (!list) {
        show_message(message::list_allocation_failed);
        return 0;
    }
    auto full_path = platform::file_exists_full_path(operation_state().input_path);
    // On failure the new list stays current, with one entry of empty name and size 0.
    if (!full_path) {
        show_message(message::open_failed);
        return 0;
    }
    // Kept in the DOS character set: the engines open the file by this name.
    list->front().name = std::move(full_path.value());
    list->front().size = operation_state().selection_total;
    return 1;
}

std::uint64_t sum_selection()
{
    const SelectionList* list = selection_list();
    std::uint64_t total = 0;
    if (list) {
        for (const SelectionEntry& entry : *list)
            total += entry.size;
    }
    return total;
}

std::size_t build_operation_tables(std::size_t prefix_length)
{
    const SelectionList* list = selection_list();
    if (!list)
        return 0;
    try {
        // Both tables are built aside and moved in only when complete, so running out of memory
        // leaves the previous pair intact and equal in length.
        std::vector<std::string> new_names;
        std::vector<std::uint64_t> new_sizes;
        new_names.reserve(list->size());
        new_sizes.reserve(list->size());
        for (const SelectionEntry& entry : *list) {
            // With prefix_length 3, "C:\a.txt" becomes "a.txt". A name of three characters or
            // fewer becomes empty but keeps its slot, so the indexes of both tables still match
            // the list.
            new_names.push_back(prefix_length < entry.name.size() ? entry.name.substr(prefix_length) : std::string {});
            new_sizes.push_back(entry.size);
        }
        names() = std::move(new_names);
        sizes() = std::move(new_sizes);
    } catch (const std::bad_alloc&) {
        show_message(message::no_memory);
        return 0;
    }
    return names().size();
}

const std::vector<std::string>& name_table()
{
    return names();
}

const std::vector<std::uint64_t>& size_table()
{
    return sizes();
}

}
