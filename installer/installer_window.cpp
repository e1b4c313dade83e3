/*
 * Keeps the installer window and answers its messages, shows the installer's message boxes and
 * empties the message queue. A request to end runs through all of it: pump_pending_messages turns
 * F3 into a posted command, APPWNDPROC asks for confirmation, and Yes closes the progress dialog
 * and destroys the window. Destroy posts the quit message, which the pump reports to its caller as
 * false.
 */
#include "installer/installer_window.h"

#include "installer/installer_texts.h"
#include "installer/progress_dialog.h"

#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"

namespace installer {

using namespace platform::ui;
namespace box = message_box_style;

namespace {

WindowHandle& window_handle()
{
    static WindowHandle window;
    return window;
}

void end_installation_on_request(WindowHandle window)
{
    if (!confirm_end(string_id::confirm_end))
        return;
    // The progress dialog goes first, since its parent is the window destroyed next.
    close_progress();
    destroy_window(window);
}

}

bool register_installer_window_class()
{
    return register_class({installer_window_class_name, APPWNDPROC, StandardCursor::Arrow, BackgroundBrush::White});
}

bool create_installer_window()
{
    CreateParameters parameters;
    parameters.class_name = installer_window_class_name;
    parameters.style = style::overlapped | style::caption | style::system_menu | style::minimize_box;
    window_handle() = create_window(parameters);
    return static_cast<bool>(window_handle());
}

WindowHandle installer_window()
{
    // The stored handle is not cleared when the window is destroyed, so it is tested here and
    // callers get an empty handle instead of a stale one.
    return is_window(window_handle()) ? window_handle() : WindowHandle{};
}

MessageResult APPWNDPROC(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    switch (message) {
    case MessageId::Command:
        // Other commands also end here with 0 and do not reach the default procedure.
        if (low_word(word) == end_installation_command)
            end_installation_on_request(window);
        return 0;
    case MessageId::Destroy:
        post_quit_message(0);
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

bool confirm_end(int string_id)
{
    // With No as the default button, a stray Enter does not end the installation.
    std::uint32_t style = box::yes_no | box::default_button_2 | box::icon_exclamation | box::system_modal;
    return message_box({}, installer_string(string_id), installer_string(string_id::error_caption), style) == id_yes;
}

void show_warning(int string_id)
{
    std::uint32_t style = box::ok | box::icon_exclamation | box::system_modal;
    message_box({}, installer_string(string_id), installer_string(string_id::error_caption), style);
}

void show_path_refused(std::string_view path)
{
    std::string text = installer_string(string_id::path_too_long);
    text += '\n';
    text += path;
    std::uint32_t style = box::ok | box::icon_exclamation | box::system_modal;
    message_box({}, text, installer_string(string_id::error_caption), style);
}

void show_installer_message(int string_id, bool exclamation)
{
    message_box({}, installer_string(string_id), message_caption, exclamation ? box::icon_exclamation : box::ok);
}

bool pump_pending_messages()
{
    bool quit_seen = false;
    Message message;
    while (peek_message(message)) {
        if (message.id == MessageId::Quit) {
            // The loop goes on past a quit request, so messages behind it are still handled before
            // false is returned.
            quit_seen = true;
            continue;
        }
        if (message.id == MessageId::KeyDown && message.word_parameter == key::f3) {
            // Posted rather than carried out here, so F3 takes the same way as Cancel; the key
            // press itself is not dispatched.
            post_message(installer_window(), MessageId::Command, end_installation_command);
            continue;
        }
        translate_message(message);
        dispatch_message(message);
    }
    return !quit_seen;
}

}
