#pragma once

// Typed calls over the list-box messages. Texts are ANSI. Results keep the
// old platform's values: an index, list_error (-1) for a failure such as an
// index out of range, list_error_space (-2) when the box has no room left.

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The room of one list box. Indices travel in 16-bit message words, so a box
// holds at most 32767 lines. The old platform's boxes also shared 64 KByte of
// text, which cut a listing of a few thousand files short without a word; here
// the texts share 16 MiB, so the line count is what fills a box of file names.
constexpr std::size_t list_line_capacity = 0x7FFF;
constexpr std::size_t list_text_capacity = 16 * 1024 * 1024;

// Sorted boxes put the text in its place (the platform's order ignoring
// case); others at the end. Returns the index.
MessageResult list_add_string(WindowHandle list, std::string_view text);
// index -1: at the end. Never sorts.
MessageResult list_insert_string(WindowHandle list, int index, std::string_view text);
// Returns the number of entries left.
MessageResult list_delete_string(WindowHandle list, int index);
void list_reset_content(WindowHandle list);
MessageResult list_get_count(WindowHandle list);
// The length of the text put into `text`, or list_error (text then empty).
MessageResult list_get_text(WindowHandle list, int index, std::string& text);
MessageResult list_get_text_length(WindowHandle list, int index);
// Single selection: the selected index or list_error; multiple kinds: the caret.
MessageResult list_get_current_selection(WindowHandle list);
MessageResult list_set_current_selection(WindowHandle list, int index);
// Multiple kinds only (list_error otherwise); index -1 marks or unmarks all.
MessageResult list_set_selection(WindowHandle list, bool select, int index);
MessageResult list_get_selection(WindowHandle list, int index);
MessageResult list_get_selection_count(WindowHandle list);
// At most `maximum` marked indices in ascending order.
std::vector<int> list_get_selected_items(WindowHandle list, int maximum);
// First entry after `start_after` (-1 = from the top, wrapping round) that
// begins with the prefix, ignoring case; list_error when none.
MessageResult list_find_string(WindowHandle list, int start_after, std::string_view prefix);
MessageResult list_find_string_exact(WindowHandle list, int start_after, std::string_view text);
MessageResult list_select_string(WindowHandle list, int start_after, std::string_view prefix);

// The platform's order of list entries: ignoring case, accented letters
// beside their plain ones, hyphens after every letter; so a directory
// listing reads files, "[..]", "[subdirectories]", "[-c-]" drives.
int compare_list_texts(std::string_view a, std::string_view b);

}
