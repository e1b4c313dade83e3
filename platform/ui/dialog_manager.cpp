/*
 * Builds dialogs from templates and runs them, with keyboard navigation between their controls. A
 * template becomes a hidden window with its children, the dialog procedure gets InitDialog, and
 * the window is then shown. A modal call disables its owner and pumps messages until end_dialog
 * has marked the window record; a modeless one returns at once and leaves pumping to the caller.
 * Keys pass through is_dialog_message, which turns them into focus moves, clicks or Command
 * messages. State is kept in the window record, which is looked up again after calls that can run
 * handlers, since these may destroy the window.
 */
#include "platform/ui/internal/builtin_controls.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/display_capabilities.h"
#include "platform/ui/internal/font_registry.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/internal/window_state.h"

#include <QFontMetrics>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

// The template does not affect the result: the system-wide units serve each dialog, with the width
// in the low word and the height in the high word. A value of 0x00100008 gives 8 by 16 pixels.
Size base_units_of(const DialogTemplate&)
{
    std::uint32_t units = get_dialog_base_units();
    return Size{low_word(units), high_word(units)};
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 8 by 16, units (10, 8, 50, 22) become pixels (20, 16, 100, 44).
// Multiplying before dividing keeps the precision: with a base width of 7, 10 units give 70 / 4 =
// 17, where 7 / 4 first would give 10.
Rect to_pixels(Rect units, Size base)
{
    return Rect{units.left * base.width / 4, units.top * base.height / 8, units.right * base.width / 4,
                units.bottom * base.height / 8};
}

// Climbs the parent chain and stops at the first window that is not a child, so a popup does not
// count as within its owner. A window is within itself; an empty handle is within nothing.
bool is_within(WindowHandle window, WindowHandle ancestor)
{
    while (window) {
        if (window == ancestor)
            return true;
        WindowRecord* record = find_window_record(window);
        if (!record || !record->is_child)
            return false;
        window = record->parent;
    }
    return false;
}

bool usable(WindowHandle control)
{
    return is_window_visible(control) && is_window_enabled(control);
}

WindowHandle first_tab_item(WindowHandle dialog)
{
    for (WindowHandle child : child_windows(dialog)) {
        if ((window_style(child) & style::tab_stop) && usable(child))
            return child;
    }
    return {};
}

// Focus may sit in a window nested inside a control, while tab, group and mnemonic searches
// compare direct children. This climbs from the window to the ancestor whose parent is the dialog,
// and gives the empty handle for the dialog itself, for a window outside it and for no window.
WindowHandle direct_child_of(WindowHandle dialog, WindowHandle window)
{
    while (window) {
        WindowRecord* record = find_window_record(window);
        if (!record || !record->is_child)
            return {};
        if (record->parent == dialog)
            return window;
        window = record->parent;
    }
    return {};
}

// The command is sent even when no control has the id, with an empty control handle. That lets
// Escape deliver id_cancel to a dialog that has no cancel button.
void send_command(WindowHandle dialog, int id)
{
    WindowHandle control = get_dlg_item(dialog, id);
    send_message(dialog, MessageId::Command, static_cast<WordParam>(id),
                 command_long_parameter(control, notification::button_clicked));
}

// An edit control also has its text selected, as the range 0 to 0xFFFF, so that typing replaces
// what was there.
void focus_control(WindowHandle control)
{
    set_focus(control);
    if (class_name(control) == control_class::edit)
        send_message(control, edit_message::set_selection, 0, make_long(0, 0xFFFF));
}

// Alt+letter, or the letter alone where the focused control takes no characters.
bool handle_mnemonic(WindowHandle dialog, char character)
{
    char wanted = ansi_upper_char(character);
    std::vector<WindowHandle> children = child_windows(dialog);
    if (children.empty())
        return false;
    WindowHandle focus = direct_child_of(dialog, get_focus());
    std::size_t start = 0;
    // The search begins just after the focused control and wraps round, so pressing a letter
    // shared by several controls again moves on to the next. With five children and focus on index
    // 2 the order is 3, 4, 0, 1, 2. Without a focused child it begins at 0.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == focus)
            start = i + 1;
    }
    for (std::size_t step = 0; step < children.size(); ++step) {
        WindowHandle control = children[(start + step) % children.size()];
        WindowRecord* record = find_window_record(control);
        // The test for zero keeps a zero character from matching a control whose mnemonic is
        // reported as 0.
        if (!record || !usable(control) || mnemonic_of(record->text) != wanted || wanted == 0)
            continue;
        std::string name = record->class_name;
        // A label cannot act itself, so its letter goes to the tab stop that follows it. The
        // letter counts as used even when there is no such stop.
        if (name == control_class::static_text || name == control_class::bor_static) {
            WindowHandle next = get_next_dlg_tab_item(dialog, control, false);
            if (next)
                focus_control(next);
            return true;
        }
        // A push button sends its command straight to the dialog and the focus stays where it was.
        if (control_is_push_button(control)) {
            send_command(dialog, record->id);
            return true;
        }
        if (name == control_class::edit || name == control_class::list_box) {
            focus_control(control);
            return true;
        }
        // What remains, such as check boxes and radio buttons, takes the focus first and is then
        // clicked.
        set_focus(control);
        click_button(control);
        return true;
    }
    return false;
}

// False leaves the key to normal dispatch, which edit controls and list boxes need for their own
// arrow handling. Otherwise the key is used up, even when the group has no other control to move
// to.
bool handle_arrow(WindowHandle dialog, int key)
{
    WindowHandle focus = direct_child_of(dialog, get_focus());
    if (!focus || control_wants_characters(focus))
        return false;
    bool previous = key == key::left || key == key::up;
    WindowHandle next = get_next_dlg_group_item(dialog, focus, previous);
    if (!next || next == focus)
        return true;
    set_focus(next);
    // Moving onto a radio button also chooses it. One that is already checked is not clicked
    // again, which avoids a second notification. The record is looked up after set_focus because
    // focus handlers may have removed the control.
    if (control_is_radio_button(next)) {
        WindowRecord* record = find_window_record(next);
        if (record && send_message(next, button_message::get_check) == 0)
            click_button(next);
    }
    return true;
}

// Shared area in pixels. (0, 0, 100, 100) and (80, 90, 200, 200) share 20 by 10, so 200. Both
// sides must be positive before multiplying, as two negative ones would give a positive area for
// rectangles that do not meet.
int overlap(const Rect& a, const Rect& b)
{
    int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// A dialog placed off the edge of the screen, as one whose template puts it
// left of its owner is when the owner sits at the screen's edge, is moved onto
// the screen that shows most of it (its top left corner first, when it is
// larger than the screen), so that none of its controls is out of reach.
Rect kept_on_screen(Rect frame)
{
    std::vector<Rect> screens = screen_rectangles();
    if (screens.empty())
        return frame;
    const Rect* screen = &screens.front();
    // The first screen is the starting choice and another replaces it only with a strictly larger
    // area. A frame that touches no screen therefore goes to the first one, and a tie keeps the
    // earlier.
    int best = overlap(frame, *screen);
    for (const Rect& each : screens) {
        if (int shown = overlap(frame, each); shown > best) {
            best = shown;
            screen = &each;
        }
    }
    // The right and bottom edges are corrected first, the left and top last, so that these win
    // when both cannot fit. On a screen from 0 to 800, a frame from 700 to 900 moves by -100 to
    // 600..800. One from 50 to 1050 would move by -250 to -200, so dx becomes -50 and it ends at
    // 0..1000.
    int dx = frame.right > screen->right ? screen->right - frame.right : 0;
    int dy = frame.bottom > screen->bottom ? screen->bottom - frame.bottom : 0;
    if (frame.left + dx < screen->left)
        dx = screen->left - frame.left;
    if (frame.top + dy < screen->top)
        dy = screen->top - frame.top;
    return Rect{frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
}

// Shared by the modal and modeless calls. Returns the dialog still hidden, after InitDialog has
// run, or the empty handle if creation failed or the procedure destroyed the window.
WindowHandle make_dialog(const DialogTemplate& dialog_template, WindowHandle parent, DialogProcedure procedure)
{
    Size base = base_units_of(dialog_template);
    bool is_child = (dialog_template.style & style::child) != 0;
    // A child dialog lives in the given parent itself; a popup is owned by the top-level window
    // above it.
    WindowHandle owner = is_child ? parent : top_level_window(parent);
    Rect frame = to_pixels(Rect{dialog_template.position.x, dialog_template.position.y,
                                dialog_template.position.x + dialog_template.size.width,
                                dialog_template.position.y + dialog_template.size.height},
                           base);
    if (!is_child) {
        // A popup's template position counts from the owner's client area, or from the screen
        // origin without an owner, and is turned into screen coordinates here. A child's position
        // stays relative to its parent.
        Point origin = owner ? client_to_screen(owner, Point{0, 0}) : Point{0, 0};
        frame = kept_on_screen(
            Rect{frame.left + origin.x, frame.top + origin.y, frame.right + origin.x, frame.bottom + origin.y});
    }
    CreateParameters parameters;
    parameters.class_name = dialog_template.class_name;
    parameters.text = dialog_template.caption;
    // The visible style is held back so that the procedure can fill in the controls before
    // anything is shown; the callers show the window afterwards.
    parameters.style = dialog_template.style & ~style::visible;
    parameters.rectangle = frame;
    parameters.parent = owner;
    WindowHandle dialog = create_window(parameters);
    WindowRecord* record = find_window_record(dialog);
    if (!record)
        return {};
    // From here on is_dialog and end_dialog accept the window, so the procedure is in place before
    // the controls are created and InitDialog is sent.
    record->dialog_procedure = std::move(procedure);
    record->template_number = dialog_template.number;
    record->base_units = base;

    for (const ControlTemplate& control : dialog_template.controls) {
        CreateParameters child;
        child.class_name = control.class_name;
        child.text = control.text;
        // A control is made a visible child whether or not its template says so.
        child.style = control.style | style::child | style::visible;
        child.rectangle = to_pixels(control.units, base);
        child.parent = dialog;
        child.id = control.id;
        WindowHandle made = create_window(child);
        // One control that cannot be created fails the whole dialog, and the children made so far
        // go with it.
        if (!made) {
            destroy_window(dialog);
            return {};
        }
        // This is the button Enter stands for when no push button has the focus. If several have
        // the default style, the last one counts.
        if (control_is_default_push_button(made))
            record->default_id = control.id;
        if (auto label = dialog_template.labels.find(control.id); label != dialog_template.labels.end())
            find_window_record(made)->label = label->second;
    }
    WindowHandle first = first_tab_item(dialog);
    // InitDialog carries the first tab stop. A nonzero answer asks for the focus to be put there;
    // zero means that the procedure has taken care of the focus itself.
    bool take_focus = send_message(dialog, MessageId::InitDialog, first.value) != 0;
    record = find_window_record(dialog);
    if (!record)
        return {};
    if (take_focus && first)
        focus_control(first);
    // A focus already recorded during InitDialog is kept. dialog_box_indirect uses this field when
    // it shows the window.
    if (first && !record->last_focus)
        record->last_focus = first;
    return dialog;
}

}

MessageResult dialog_box(int template_number, WindowHandle parent, DialogProcedure procedure)
{
    const DialogTemplate* dialog_template = find_dialog_template(template_number);
    if (!dialog_template)
        return -1;
    return dialog_box_indirect(*dialog_template, parent, std::move(procedure));
}

// Returns the result given to end_dialog, or -1 if the dialog could not be made or was destroyed
// while running. The owner is disabled only after make_dialog succeeds, so the early returns have
// nothing to undo.
MessageResult dialog_box_indirect(const DialogTemplate& dialog_template, WindowHandle parent, DialogProcedure procedure)
{
    if (!window_system_started())
        return -1;
    WindowHandle owner = top_level_window(parent);
    WindowHandle dialog = make_dialog(dialog_template, parent, std::move(procedure));
    if (!dialog)
        return -1;
    // An owner that was already disabled, for instance by an outer modal dialog, must still be
    // disabled afterwards, so only a change made here is reversed.
    bool owner_disabled_here = owner && is_window_enabled(owner);
    if (owner_disabled_here)
        enable_window(owner, false);

    WindowRecord* record = find_window_record(dialog);
    // The procedure may call end_dialog during InitDialog. The dialog is then never shown and the
    // loop ends at its first test, but the result is still returned.
    if (record && !record->dialog_ended) {
        show_window(dialog, Show::Show);
        if (record->last_focus && is_window(record->last_focus) && !get_focus())
            set_focus(record->last_focus);
        run_modal_loop_hook(dialog);
    }
    for (;;) {
        // Looked up in each round, because the message just handled may have ended or destroyed
        // the dialog.
        record = find_window_record(dialog);
        if (!record || record->dialog_ended)
            break;
        Message message;
        // False means that the program is quitting. The quit message has been consumed here, so it
        // is posted again with its exit code for the loop outside this one.
        if (!get_message(message)) {
            post_quit_message(static_cast<int>(message.word_parameter));
            break;
        }
        if (!is_dialog_message(dialog, message)) {
            translate_message(message);
            dispatch_message(message);
        }
    }
    record = find_window_record(dialog);
    MessageResult result = record ? record->dialog_result : -1;
    // The owner is enabled before the dialog is destroyed, so that it can take input again by the
    // time the dialog is gone.
    if (owner_disabled_here && is_window(owner))
        enable_window(owner, true);
    if (record)
        destroy_window(dialog);
    return result;
}

// Unlike a modal dialog, which is always shown, this one is shown only if its template has the
// visible style. The caller must pass messages to is_dialog_message for the keyboard handling to
// work.
WindowHandle create_dialog(int template_number, WindowHandle parent, DialogProcedure procedure)
{
    const DialogTemplate* dialog_template = find_dialog_template(template_number);
    if (!dialog_template || !window_system_started())
        return {};
    WindowHandle dialog = make_dialog(*dialog_template, parent, std::move(procedure));
    if (dialog && (dialog_template->style & style::visible))
        show_window(dialog, Show::Show);
    return dialog;
}

// Only records the result; dialog_box_indirect destroys the window once its loop has seen the
// mark. Returns false for a window without a dialog procedure.
bool end_dialog(WindowHandle dialog, MessageResult result)
{
    WindowRecord* record = find_window_record(dialog);
    if (!record || !record->dialog_procedure)
        return false;
    record->dialog_ended = true;
    record->dialog_result = result;
    // The loop may be waiting in get_message, so an empty message is posted to wake it and make it
    // test the mark.
    post_message(dialog, MessageId::Null);
    return true;
}

bool is_dialog(WindowHandle window)
{
    WindowRecord* record = find_window_record(window);
    return record && record->dialog_procedure;
}

// True means that the message has been dealt with, including by the ordinary dispatch at the end,
// so the caller must not dispatch it again. False is returned only for a window outside the dialog
// or a dialog that no longer exists.
bool is_dialog_message(WindowHandle dialog, const Message& message)
{
    if (!is_window(dialog) || !is_within(message.window, dialog))
        return false;
    WindowHandle focus = get_focus();
    switch (message.id) {
    case MessageId::KeyDown:
        switch (message.word_parameter) {
        case key::tab: {
            bool backwards = get_key_state(key::shift) < 0;
            WindowHandle next = get_next_dlg_tab_item(dialog, direct_child_of(dialog, focus), backwards);
            if (next)
                focus_control(next);
            return true;
        }
        case key::enter: {
            WindowHandle focused = direct_child_of(dialog, focus);
            int id = 0;
            // A focused push button takes Enter for itself; otherwise the dialog is asked for its
            // default. An answer of 0x534B0005 means id 5, and one without 0x534B in the high word
            // falls back to id_ok.
            if (focused && control_is_push_button(focused)) {
                id = get_dlg_ctrl_id(focused);
            } else {
                MessageResult default_id = send_message(dialog, dialog_message::get_default_id);
                id = high_word(default_id) == 0x534B ? low_word(default_id) : id_ok;
            }
            WindowHandle button = get_dlg_item(dialog, id);
            // A disabled button must not be triggered from the keyboard. If no control has the id,
            // the command is sent all the same.
            if (button && !is_window_enabled(button)) {
                message_beep();
                return true;
            }
            send_command(dialog, id);
            return true;
        }
        case key::escape:
            send_command(dialog, id_cancel);
            return true;
        case key::left:
        case key::right:
        case key::up:
        case key::down:
            if (handle_arrow(dialog, static_cast<int>(message.word_parameter)))
                return true;
            break;
        default:
            break;
        }
        break;
    case MessageId::Char: {
        auto character = static_cast<char>(message.word_parameter);
        // These keys do their work on KeyDown, so their characters are dropped here and do not
        // reach the focused control.
        if (character == '\t' || character == '\r' || character == '\x1b')
            return true;
        WindowHandle focused = direct_child_of(dialog, focus);
        // A plain letter is a mnemonic only where the focused control would not take it as text.
        // With Alt, in the next case, it is tried whatever has the focus.
        if (!focused || !control_wants_characters(focused)) {
            if (handle_mnemonic(dialog, character))
                return true;
        }
        break;
    }
    case MessageId::SystemChar:
        if (handle_mnemonic(dialog, static_cast<char>(message.word_parameter)))
            return true;
        break;
    default:
        break;
    }
    translate_message(message);
    dispatch_message(message);
    return true;
}

// Looks at direct children only, and the first match wins when several share an id.
WindowHandle get_dlg_item(WindowHandle dialog, int id)
{
    for (WindowHandle child : child_windows(dialog)) {
        WindowRecord* record = find_window_record(child);
        if (record && record->id == id)
            return child;
    }
    return {};
}

int get_dlg_ctrl_id(WindowHandle control)
{
    WindowRecord* record = find_window_record(control);
    return record && record->is_child ? record->id : 0;
}

MessageResult send_dlg_item_message(WindowHandle dialog, int id, MessageId message, WordParam word,
                                    LongParam long_parameter)
{
    WindowHandle control = get_dlg_item(dialog, id);
    return control ? send_message(control, message, word, long_parameter) : 0;
}

bool set_dlg_item_text(WindowHandle dialog, int id, std::string_view text)
{
    WindowHandle control = get_dlg_item(dialog, id);
    return control && set_window_text(control, text);
}

// The long parameter carries the address of a std::string, not of a character buffer, so whatever
// handles GetText must write to it as one. A missing control or a maximum of zero or less gives an
// empty text.
std::string get_dlg_item_text(WindowHandle dialog, int id, int maximum)
{
    std::string text;
    WindowHandle control = get_dlg_item(dialog, id);
    if (control && maximum > 0)
        send_message(control, MessageId::GetText, static_cast<WordParam>(maximum), reinterpret_cast<LongParam>(&text));
    return text;
}

bool set_dlg_item_int(WindowHandle dialog, int id, int value, bool is_signed)
{
    // Unsigned values are cut to 16 bits: -1 is shown as 65535 and 70000 as 4464. Signed values
    // keep their full range.
    std::string text = is_signed ? std::to_string(value) : std::to_string(static_cast<unsigned>(value) & 0xFFFF);
    return set_dlg_item_text(dialog, id, text);
}

bool check_dlg_button(WindowHandle dialog, int id, int check)
{
    WindowHandle control = get_dlg_item(dialog, id);
    if (!control)
        return false;
    send_message(control, button_message::set_check, static_cast<WordParam>(check));
    return true;
}

int is_dlg_button_checked(WindowHandle dialog, int id)
{
    WindowHandle control = get_dlg_item(dialog, id);
    return control ? static_cast<int>(send_message(control, button_message::get_check)) : 0;
}

// The ids from first to last, both included, form the set: the one equal to check is set and the
// others are cleared. A check outside the range clears them all. False means that no child has an
// id in the range.
bool check_radio_button(WindowHandle dialog, int first, int last, int check)
{
    bool any = false;
    for (WindowHandle child : child_windows(dialog)) {
        int id = get_dlg_ctrl_id(child);
        if (id < first || id > last)
            continue;
        send_message(child, button_message::set_check, id == check ? 1 : 0);
        any = true;
    }
    return any;
}

WindowHandle get_next_dlg_tab_item(WindowHandle dialog, WindowHandle control, bool previous)
{
    std::vector<WindowHandle> stops;
    for (WindowHandle child : child_windows(dialog)) {
        // The starting control is listed even if it is no tab stop, as with a label reached by its
        // mnemonic, because its place among the children decides what comes next.
        if (((window_style(child) & style::tab_stop) && usable(child)) || child == control)
            stops.push_back(child);
    }
    if (stops.empty())
        return {};
    auto at = std::find(stops.begin(), stops.end(), control);
    if (at == stops.end())
        return previous ? stops.back() : stops.front();
    auto index = static_cast<std::size_t>(at - stops.begin());
    for (std::size_t step = 1; step <= stops.size(); ++step) {
        // Adding the size before subtracting keeps the unsigned index from dropping below zero.
        // With three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2. The last step comes
        // back to the starting control.
        std::size_t next = previous ? (index + stops.size() - step) % stops.size() : (index + step) % stops.size();
        WindowHandle candidate = stops[next];
        if ((window_style(candidate) & style::tab_stop) && usable(candidate))
            return candidate;
    }
    return control;
}

WindowHandle get_next_dlg_group_item(WindowHandle dialog, WindowHandle control, bool previous)
{
    std::vector<WindowHandle> children = child_windows(dialog);
    auto at = std::find(children.begin(), children.end(), control);
    if (at == children.end())
        return {};
    auto index = static_cast<std::size_t>(at - children.begin());
    std::size_t group_start = index;
    // A group begins at a child with the group style and runs up to the next such child. With the
    // style on children 1 and 4, child 2 has group_start 1, group_end 4, size 3 and position 1.
    // Going forward leads to child 3 and from there round to child 1. Without the style anywhere,
    // all children form one group.
    while (group_start > 0 && !(window_style(children[group_start]) & style::group))
        --group_start;
    std::size_t group_end = index + 1;
    while (group_end < children.size() && !(window_style(children[group_end]) & style::group))
        ++group_end;
    std::size_t size = group_end - group_start;
    std::size_t position = index - group_start;
    for (std::size_t step = 1; step <= size; ++step) {
        std::size_t next = previous ? (position + size - step) % size : (position + step) % size;
        WindowHandle candidate = children[group_start + next];
        if (usable(candidate))
            return candidate;
    }
    return control;
}

Rect map_dialog_rect(WindowHandle dialog, Rect dialog_units)
{
    WindowRecord* record = find_window_record(dialog);
    // A window that was not made from a template has no base units of its own, so the system-wide
    // ones are used.
    Size base = record && record->base_units.width ? record->base_units
                                                   : Size{low_word(get_dialog_base_units()), high_word(get_dialog_base_units())};
    return to_pixels(dialog_units, base);
}

// For these classes letters and arrow keys are left to the control instead of serving as mnemonics
// and group moves.
bool control_wants_characters(WindowHandle window)
{
    std::string name = class_name(window);
    return name == control_class::edit || name == control_class::list_box;
}

bool control_takes_focus(WindowHandle window)
{
    std::string name = class_name(window);
    return name != control_class::static_text && name != control_class::bor_static && name != control_class::shade;
}

}
