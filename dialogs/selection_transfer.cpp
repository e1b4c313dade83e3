#include "dialogs/selection_transfer.h"

#include "platform/ui/controls/list_box.h"
#include "state/file_entry.h"
#include "state/list_line.h"
#include "state/messages.h"
#include "state/selection_list.h"

#include <string>

namespace dialogs {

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
            size = shown > 0 ? static_cast<std::uint64_t>(shown) : 0;
        }
        (*selection)[filled].name = std::move(path);
        (*selection)[filled].size = size;
        ++filled;
    }
    return static_cast<std::size_t>(count);
}

}
