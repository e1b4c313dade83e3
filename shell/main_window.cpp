/*
 * Creates the top-level window with the main dialog inside it, runs the message loop and ends the
 * program. start_main_window registers the classes and creates the window; the Create message then
 * loads the settings and builds the dialog before create_window returns. Later commands and focus
 * go on to that dialog. Closing saves the position and destroys the dialog, then the window, and
 * the Destroy message that follows posts the quit that ends the loop.
 */
#include "shell/main_window.h"

#include "dialogs/default_password.h"
#include "dialogs/gauge.h"
#include "dialogs/list_font.h"
#include "platform/files/system_info.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/display_capabilities.h"
#include "platform/ui/list_font.h"
#include "platform/ui/menu.h"
#include "platform/ui/win_help.h"
#include "platform/ui/window_system.h"
#include "shell/command_line_file.h"
#include "shell/desktop_association.h"
#include "shell/main_dialog.h"
#include "shell/main_dialog_controls.h"
#include "shell/window_position.h"
#include "state/help_file_path.h"
#include "state/messages.h"
#include "state/selection_list.h"
#include "state/settings.h"

namespace shell {

using namespace platform::ui;
namespace id = main_dialog_id;

namespace {

struct MainWindowState {
    WindowHandle window;
    WindowHandle dialog;
    AcceleratorTable accelerators;
    bool shut_down = false;
};

// The one shared instance, built on first use.
MainWindowState& program()
{
    static MainWindowState state;
    return state;
}

// The base units come packed in one value, horizontal in the low 16 bits and vertical in the high
// ones: 0x00100008 gives 8 here and 16 from base_unit_y.
std::uint16_t base_unit_x()
{
    return static_cast<std::uint16_t>(get_dialog_base_units() & 0xFFFF);
}

std::uint16_t base_unit_y()
{
    return static_cast<std::uint16_t>(get_dialog_base_units() >> 16);
}

MessageResult create_window_contents(WindowHandle window)
{
    state::load_settings();
    ensure_desktop_association(platform::module_host_path());
    dialogs::load_default_password();
    // Stored before the dialog is created, so main_window() already answers while the dialog
    // initialises; start_main_window gets the handle only later.
    program().window = window;
    WindowHandle dialog = create_dialog(id::template_number, window, MAINDLGPROC);
    program().dialog = dialog;
    // Multiplied before dividing to keep the fraction: a base unit of 7 gives 7 * 239 / 4 = 418,
    // where 7 / 4 first would give 239.
    std::uint16_t width = static_cast<std::uint16_t>(base_unit_x() * id::width_units / 4);
    std::uint16_t height = static_cast<std::uint16_t>(base_unit_y() * id::height_units / 8);
    move_window(dialog, Rect{0, 0, width, height});
    show_window(dialog, Show::Show);
    state::build_help_file_path(state::help_file_path_size);
    return 0;
}

// Items without help map to the blank string, so leaving an item or closing the menu also wipes
// the old text.
void show_menu_help(WordParam item, LongParam long_parameter)
{
    auto text = state::load_string(menu_help_string(item, long_parameter));
    if (!text) {
        state::show_message(state::message::string_not_loaded);
        return;
    }
    set_dlg_item_text(program().dialog, id::status_line, *text);
}

void close_main_window(WindowHandle window)
{
    // The rectangle has to be read while the window still exists.
    Rect place = get_window_rect(window);
    save_window_position(Point{place.left, place.top});
    if (program().dialog)
        destroy_window(program().dialog);
    // Cleared before the window itself goes, so commands arriving during its destruction are not
    // sent to a dialog that is gone.
    program().dialog = {};
    destroy_window(window);
}

void shut_down(WindowHandle window)
{
    // A repeated Destroy must not free the list or post the quit a second time.
    if (program().shut_down)
        return;
    program().shut_down = true;
    state::free_selection_list();
    win_help(window, state::help_file_path(), help_command::quit, 0);
    post_quit_message(0);
}

}

MessageResult WNDPROC(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::Create:
        return create_window_contents(window);
    case MessageId::SetFocus:
        // The window can receive the focus before the dialog exists or after it was destroyed,
        // hence the check.
        if (is_window(program().dialog))
            send_message(program().dialog, MessageId::SetFocus, word, long_parameter);
        return default_window_procedure(window, message, word, long_parameter);
    case MessageId::Close:
        close_main_window(window);
        return 0;
    case MessageId::Destroy:
        shut_down(window);
        return 0;
    case MessageId::Command:
        // Exit takes the same way as the system menu's Close, so the position is saved in both
        // cases.
        if (word == static_cast<WordParam>(id::exit))
            send_message(window, MessageId::Close);
        else if (program().dialog)
            send_message(program().dialog, MessageId::Command, word, 0);
        return 0;
    case MessageId::MenuSelect:
        show_menu_help(word, long_parameter);
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

int menu_help_string(WordParam item, LongParam long_parameter)
{
    // The low word holds the menu flags. For a popup the item is a position, not a command id, so
    // it must not reach the switch, where it could match a command by chance.
    std::uint16_t flags = low_word(long_parameter);
    if (flags == menu_closed || (flags & (menu_flag::popup | menu_flag::separator)) != 0)
        return state::message::blank_status_line;
    switch (item) {
    case main_command::help_encrypt: return state::message::help_topic_encrypt;
    case main_command::help_decrypt: return state::message::help_topic_decrypt;
    case main_command::help_wipe: return state::message::help_topic_wipe;
    case main_command::help_using_help: return state::message::help_using_help;
    case main_command::about: return state::message::help_about;
    case main_command::help_select: return state::message::help_topic_select;
    case main_command::user_password: return state::message::help_user_password;
    case id::decrypt: return state::message::help_decrypt_button;
    case id::encrypt: return state::message::help_encrypt_button;
    case id::setup: return state::message::help_setup;
    case id::wipe: return state::message::help_wipe_button;
    case id::select_files: return state::message::help_select_files;
    case id::exit: return state::message::help_exit;
    case main_command::help_contents: return state::message::help_contents;
    default: return state::message::blank_status_line;
    }
}

bool register_main_window_class()
{
    // Makes repeated calls succeed without registering twice.
    if (is_class_registered(main_window_class))
        return true;
    WindowClass window_class;
    window_class.name = main_window_class;
    window_class.procedure = WNDPROC;
    window_class.cursor = StandardCursor::Arrow;
    window_class.background = BackgroundBrush::White;
    return register_class(window_class) && set_class_menu(main_window_class, "VORLEX20");
}

WindowHandle start_main_window(const std::optional<std::string>& command_line_argument, Show show)
{
    if (!dialogs::register_gauge_class())
        return {};
    if (!register_main_window_class())
        return {};
    // Must come before create_window, because the Create handler writes both handles into this
    // state. It also clears the shut_down flag of an earlier run.
    program() = MainWindowState {};
    // A missing name is not fatal: the table stays empty and the program starts without shortcuts.
    if (auto table_name = state::load_string(state::message::accelerator_table_name))
        program().accelerators = load_accelerators(*table_name);
    // One dialog unit more than the dialog each way, 240 x 196 against 239 x 195; the height also
    // makes room for the caption and the menu.
    std::uint16_t width = static_cast<std::uint16_t>(base_unit_x() * 240 / 4);
    std::uint16_t height = static_cast<std::uint16_t>(base_unit_y() * 196 / 8 + get_system_metrics(SystemMetric::CaptionHeight)
                                                      + get_system_metrics(SystemMetric::MenuHeight));
    Point position = usable_window_position(saved_window_position(), width,
                                            get_system_metrics(SystemMetric::CaptionHeight), screen_rectangles());
    CreateParameters parameters;
    parameters.class_name = main_window_class;
    parameters.text = state::load_string(state::message::main_window_title).value_or("");
    parameters.style = style::overlapped | style::caption | style::system_menu | style::minimize_box;
    parameters.rectangle = Rect{position.x, position.y, position.x + width, position.y + height};
    WindowHandle window = create_window(parameters);
    if (!window)
        return {};
    // Created once and kept, so a second start uses the same font.
    if (!dialogs::list_font())
        dialogs::list_font() = create_list_font();
    show_window(window, show);
    // L and T name the frame's corner, which the layer places by the client area.
    // Known only once the window is shown with its frame.
    Rect outer = get_window_rect(window);
    // Shifts the window by the distance its frame missed. Wanted 100,80 and found 96,50 gives dx 4
    // and dy 30, so the rectangle moves to 104,110 and the frame's corner lands on 100,80.
    if (outer.left != position.x || outer.top != position.y) {
        Rect placed = parameters.rectangle;
        int dx = position.x - outer.left;
        int dy = position.y - outer.top;
        move_window(window, Rect{placed.left + dx, placed.top + dy, placed.right + dx, placed.bottom + dy});
    }
    update_window(window);
    if (command_line_argument) {
        // The dialog gets a bare pointer into this string. It is valid because send_message
        // returns only after the message was handled; posting it would leave the pointer dangling,
        // and a receiver that keeps the path must copy it.
        std::optional<std::string> file = command_line_dos_path(*command_line_argument);
        if (file)
            send_message(program().dialog, MessageId::Command, main_command::command_line,
                         reinterpret_cast<LongParam>(file->c_str()));
        else
            state::show_message(state::message::open_failed);
    }
    return window;
}

// A message taken as an accelerator or by the dialog goes no further, or it would be handled
// twice. The dialog handle is read afresh on each pass because closing clears it. The result is
// the code given to post_quit_message.
int run_message_loop()
{
    Message message;
    while (get_message(message)) {
        if (translate_accelerator(program().window, program().accelerators, message))
            continue;
        if (program().dialog && is_dialog_message(program().dialog, message))
            continue;
        translate_message(message);
        dispatch_message(message);
    }
    return static_cast<int>(message.word_parameter);
}

WindowHandle main_window()
{
    return program().window;
}

// Empty before the Create message has built the dialog and again once the window has closed.
WindowHandle main_dialog()
{
    return program().dialog;
}

}
