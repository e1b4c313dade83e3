/*
 * Turns the selection list into list box lines and back. The tail of each line carries the full
 * path, because the name in front may be shortened and could not identify the file;
 * selection_from_list recovers path and size from the line alone, or asks the file system for the
 * size.
 */
#include "dialogs/selection_transfer.h"

#include "platform/text_and_time/charset.h"
#include "platform/ui/controls/list_box.h"
#include "state/file_entry.h"
#include "state/list_line.h"
#include "state/messages.h"
#include "state/operation_state.h"
#include "state/selection_list.h"
#include "state/shorten_path.h"

#include <cstdio>
#include <string>

namespace dialogs {

namespace {

constexpr std::size_t shown_name_width = 46;

std::string file_line(const state::SelectionEntry& entry, ShownPath shown)
{
    const std::string& start = state::operation_state().start_directory;
    std::string_view name = entry.name;
    // A plain, case-sensitive prefix test: a file outside start_directory keeps its full path even
    // when Relative is asked for.
    if (shown == ShownPath::Relative && !start.empty() && name.starts_with(start))
        name.remove_prefix(start.size());
    std::string line = state::shorten_path(platform::oem_to_ansi(name), shown_name_width);
    if (line.size() < shown_name_width)
        line.append(shown_name_width - line.size(), ' ');
    // A 64-bit size has at most 20 digits, so the text needs at most 27 bytes with its terminator.
    char size[32];
    std::snprintf(size, sizeof size, " %8llu    \t", static_cast<unsigned long long>(entry.size));
    // The path is appended as stored, without the character set conversion used for the shown
    // name.
    return line + size + entry.name;
}

}

std::size_t list_from_selection(platform::ui::WindowHandle list, ShownPath shown)
{
    const state::SelectionList* selection = state::selection_list();
    if (!selection)
        return 0;
    std::size_t added = 0;
    for (const state::SelectionEntry& entry : *selection) {
        // The place of a file that had vanished when the list was last made from a box.
        if (entry.name.empty())
            continue;
        platform::ui::list_add_string(list, file_line(entry, shown));
        ++added;
    }
    return added;
}

std::size_t selection_from_list(platform::ui::WindowHandle list, SizeSource size_source)
{
    auto count = platform::ui::list_get_count(list);
    if (count <= 0)
        return 0;
    state::SelectionList* selection = state::create_selection_list(static_cast<std::size_t>(count));
    if (!selection) {
        state::show_message(state::message::list_allocation_failed);
        return 0;
    }
    std::size_t filled = 0;
    for (int i = 0; i < count; ++i) {
        std::string line;
        if (platform::ui::list_get_text(list, i, line) <= 0)
            continue;
        std::string path = state::line_path(line);
        std::uint64_t size = 0;
        if (size_source == SizeSource::Query) {
            state::FileEntry entry;
            if (state::query_file_entry(path, entry) != 0)
                continue;
            size = entry.size;
        } else {
            std::int64_t shown = state::line_size(line);
            // A negative size becomes 0, since the cast would turn it into a huge unsigned number.
            size = shown > 0 ? static_cast<std::uint64_t>(shown) : 0;
        }
        (*selection)[filled].name = std::move(path);
        (*selection)[filled].size = size;
        // Advances only for usable lines: of 5 lines with one vanished file, entries 0 to 3 are
        // filled, entry 4 stays empty, and 5 is returned.
        ++filled;
    }
    return static_cast<std::size_t>(count);
}

}
