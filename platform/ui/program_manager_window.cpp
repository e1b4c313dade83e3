/*
 * Answers DDE messages through a hidden window and passes execute texts to a command object.
 * Window and commands live together in one static value, filled by start_program_manager_window
 * and emptied when the window receives Destroy. An initiate is answered at once with send_message,
 * while the answers to execute and terminate are posted.
 */
#include "platform/ui/program_manager_window.h"

#include "platform/desktop_menu/program_manager_commands.h"
#include "platform/ui/atoms.h"
#include "platform/ui/dde.h"
#include "platform/ui/global_memory.h"
#include "platform/ui/internal/window_internals.h"

#include <cstring>
#include <memory>
#include <string>

namespace platform::ui {

using desktop_menu::ProgramManagerCommands;

namespace {

struct StandIn {
    WindowHandle window;
    std::unique_ptr<ProgramManagerCommands> commands;
};

StandIn& stand_in()
{
    static StandIn value;
    return value;
}

// An empty atom leaves the application or topic open: any server answers.
bool serves(Atom atom)
{
    return !atom || atom == global_find_atom(program_manager_service);
}

void answer_initiate(WindowHandle self, WindowHandle client, LongParam names)
{
    // The low word names the application and the high word the topic. Both must fit, so an
    // initiate with both words 0 is answered too, but one with a foreign topic gets no reply.
    if (!is_window(client) || !serves(Atom{low_word(names)}) || !serves(Atom{high_word(names)}))
        return;
    // The client deletes the atoms of the answer, so they are added afresh.
    Atom application = global_add_atom(program_manager_service);
    Atom topic = global_add_atom(program_manager_service);
    send_message(client, MessageId::DdeAck, self.value, make_long(application.value, topic.value));
}

// The text up to its terminator, or up to the block's end.
std::string block_text(GlobalHandle block)
{
    std::span<char> bytes = global_lock(block);
    if (bytes.empty())
        return {};
    // The search for the terminator is bounded by the block's size, so a text without one is not
    // read past its end.
    std::string text(bytes.data(), strnlen(bytes.data(), bytes.size()));
    global_unlock(block);
    return text;
}

// An empty text counts as a failure and is acknowledged with status 0. The block's handle goes
// back in the high word, which tells the client which execute is meant.
void carry_out(WindowHandle self, WindowHandle client, LongParam command)
{
    ProgramManagerCommands* commands = stand_in().commands.get();
    if (!commands)
        return;
    GlobalHandle block{high_word(command)};
    std::string text = block_text(block);
    bool done = !text.empty() && commands->execute(text);
    post_message(client, MessageId::DdeAck, self.value, make_long(done ? dde_status::positive : 0, block.value));
    // This comes last: destroying the window sends Destroy, which frees the object that commands
    // points to.
    if (commands->exit_requested())
        destroy_window(self);
}

MessageResult program_manager_procedure(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    WindowHandle sender{static_cast<std::uint16_t>(word)};
    switch (message) {
    case MessageId::DdeInitiate:
        answer_initiate(window, sender, long_parameter);
        return 0;
    case MessageId::DdeExecute:
        carry_out(window, sender, long_parameter);
        return 0;
    case MessageId::DdeTerminate:
        post_message(sender, MessageId::DdeTerminate, window.value, 0);
        return 0;
    case MessageId::Destroy:
        stand_in() = StandIn{};
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

}

WindowHandle start_program_manager_window()
{
    if (WindowHandle running = program_manager_window())
        return running;
    if (!is_class_registered(program_manager_class_name)
        && !register_class({std::string(program_manager_class_name), program_manager_procedure}))
        return {};
    // The commands exist before the window does, so its procedure finds them from the first
    // message on. If the window cannot be made, they are dropped again.
    stand_in().commands = std::make_unique<ProgramManagerCommands>();
    CreateParameters parameters;
    parameters.class_name = program_manager_class_name;
    parameters.text = "Programm-Manager";
    WindowHandle window = create_window(parameters);
    if (!window) {
        stand_in() = StandIn{};
        return {};
    }
    // After this the window stays hidden, even if something calls show_window on it.
    keep_window_hidden(window);
    stand_in().window = window;
    return window;
}

WindowHandle program_manager_window()
{
    WindowHandle window = stand_in().window;
    // Handle values are given out again after a window is gone, so the class is compared as well
    // as the handle.
    return is_window(window) && class_name(window) == program_manager_class_name ? window : WindowHandle{};
}

}
