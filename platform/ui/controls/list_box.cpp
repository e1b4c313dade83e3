/*
 * Wraps the list-box messages in typed calls and defines the order in which sorted boxes keep
 * their entries. The calls pack indices and addresses into message parameters, which
 * list_box_procedure unpacks, so both sides must change together. compare_list_texts works without
 * a window and is what the sorted insert uses to find its place.
 */
#include "platform/ui/controls/list_box.h"

#include "platform/text_and_time/charset.h"
#include "platform/ui/window_system.h"

namespace platform::ui {

namespace {

// The pointer is good as long as the string lives. Callers therefore make a local copy, which also
// supplies the terminating zero that a string_view may lack.
LongParam text_parameter(const std::string& text)
{
    return reinterpret_cast<LongParam>(text.c_str());
}

WordParam index_parameter(int index)
{
    // Index -1 travels as 0xFFFF, and index_argument turns it back into -1.
    return static_cast<WordParam>(static_cast<std::uint16_t>(static_cast<std::int16_t>(index)));
}

// The messages that look for a text after an index; list_error when the box is gone.
MessageResult send_search(WindowHandle list, MessageId message, int start_after, std::string_view text)
{
    std::string copy(text);
    // A window without a record answers 0, which would read as a match at the first entry, so a
    // vanished box is reported here.
    return is_window(list) ? send_message(list, message, index_parameter(start_after), text_parameter(copy)) : list_error;
}

// Upper case, with the accented letters of code page 1252 on their plain letter.
unsigned char sort_letter(char c)
{
    // Raising the case first lets the ranges below list capitals alone: 0xE4 becomes 0xC4 and then
    // 'A'.
    auto u = static_cast<unsigned char>(ansi_upper_char(c));
    if (u >= 0xC0 && u <= 0xC6) return 'A';
    if (u == 0xC7) return 'C';
    if (u >= 0xC8 && u <= 0xCB) return 'E';
    if (u >= 0xCC && u <= 0xCF) return 'I';
    if (u == 0xD0) return 'D';
    if (u == 0xD1) return 'N';
    if ((u >= 0xD2 && u <= 0xD6) || u == 0xD8) return 'O';
    if (u >= 0xD9 && u <= 0xDC) return 'U';
    if (u == 0xDD || u == 0x9F) return 'Y';
    if (u == 0xDF) return 'S';
    if (u == 0x8A) return 'S';
    if (u == 0x8E) return 'Z';
    return u;
}

// Hyphens weigh after every letter, so that drives ("[-c-]") follow the
// directories and the parent ("[..]") leads them.
unsigned sort_weight(char c)
{
    // 0x100 lies above any byte value. After the shared '[', the '.' of "[..]" (0x2E) comes before
    // a letter and the '-' of "[-c-]" after it. Files starting with a letter precede all three, as
    // 'Z' (0x5A) is below '[' (0x5B).
    return c == '-' ? 0x100u : sort_letter(c);
}

}

int compare_list_texts(std::string_view a, std::string_view b)
{
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        unsigned left = sort_weight(a[i]);
        unsigned right = sort_weight(b[i]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Texts that weigh the same are ordered by their bytes, so "Arger" precedes its form with
    // 0xC4, and 0 is returned for identical texts alone.
    return a == b ? 0 : (a < b ? -1 : 1);
}

MessageResult list_add_string(WindowHandle list, std::string_view text)
{
    std::string copy(text);
    return send_message(list, list_message::add_string, 0, text_parameter(copy));
}

MessageResult list_insert_string(WindowHandle list, int index, std::string_view text)
{
    std::string copy(text);
    return send_message(list, list_message::insert_string, index_parameter(index), text_parameter(copy));
}

MessageResult list_delete_string(WindowHandle list, int index)
{
    return send_message(list, list_message::delete_string, index_parameter(index));
}

void list_reset_content(WindowHandle list)
{
    send_message(list, list_message::reset_content);
}

MessageResult list_get_count(WindowHandle list)
{
    return is_window(list) ? send_message(list, list_message::get_count) : list_error;
}

MessageResult list_get_text(WindowHandle list, int index, std::string& text)
{
    text.clear();
    if (!is_window(list))
        return list_error;
    // Passes the address of the std::string itself, not of a character buffer; the box assigns to
    // it.
    return send_message(list, list_message::get_text, index_parameter(index), reinterpret_cast<LongParam>(&text));
}

MessageResult list_get_text_length(WindowHandle list, int index)
{
    return is_window(list) ? send_message(list, list_message::get_text_length, index_parameter(index)) : list_error;
}

MessageResult list_get_current_selection(WindowHandle list)
{
    return is_window(list) ? send_message(list, list_message::get_current_selection) : list_error;
}

MessageResult list_set_current_selection(WindowHandle list, int index)
{
    return send_message(list, list_message::set_current_selection, index_parameter(index));
}

MessageResult list_set_selection(WindowHandle list, bool select, int index)
{
    // Here word carries the flag and the index goes unpacked in the long parameter.
    return send_message(list, list_message::set_selection, select ? 1 : 0, index);
}

MessageResult list_get_selection(WindowHandle list, int index)
{
    return is_window(list) ? send_message(list, list_message::get_selection, index_parameter(index)) : list_error;
}

MessageResult list_get_selection_count(WindowHandle list)
{
    return is_window(list) ? send_message(list, list_message::get_selection_count) : list_error;
}

std::vector<int> list_get_selected_items(WindowHandle list, int maximum)
{
    std::vector<int> items;
    // A negative maximum would become a huge count in the unsigned word, so nothing is sent for
    // it.
    if (maximum > 0)
        send_message(list, list_message::get_selected_items, static_cast<WordParam>(maximum),
                     reinterpret_cast<LongParam>(&items));
    return items;
}

MessageResult list_find_string(WindowHandle list, int start_after, std::string_view prefix)
{
    return send_search(list, list_message::find_string, start_after, prefix);
}

MessageResult list_find_string_exact(WindowHandle list, int start_after, std::string_view text)
{
    return send_search(list, list_message::find_string_exact, start_after, text);
}

MessageResult list_select_string(WindowHandle list, int start_after, std::string_view prefix)
{
    return send_search(list, list_message::select_string, start_after, prefix);
}

}
