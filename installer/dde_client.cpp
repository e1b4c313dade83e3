/*
 * Carries out the client side of a DDE conversation: a broadcast initiate finds a server, commands
 * are posted to it, and a private message loop waits for the answer. Replies arrive at DDEWNDPROC,
 * which records them in the one shared ClientState; the functions that sent the message then read
 * them back from there. The client window has to exist before an initiate or an execute, because
 * its handle tells the server where to reply.
 */
#include "installer/dde_client.h"

#include "platform/ui/atoms.h"
#include "platform/ui/dde.h"
#include "platform/ui/global_memory.h"
#include "platform/ui/program_start.h"
#include "platform/ui/window_system.h"

#include <algorithm>

namespace installer {

using namespace platform::ui;

namespace {

struct ClientState {
    WindowHandle client;
    Conversation conversation;
    std::chrono::milliseconds wait_limit = default_dde_wait_limit;
};

ClientState& client_state()
{
    static ClientState value;
    return value;
}

WindowHandle sender_of(WordParam word)
{
    return WindowHandle{static_cast<std::uint16_t>(word)};
}

void broadcast_initiate(Atom application, Atom topic)
{
    Conversation& talk = conversation();
    // Tells DDEWNDPROC how to read an acknowledgement: during the broadcast its long parameter
    // holds two atoms, afterwards a status and a command block. Left set, it would make the answer
    // to a command look like a new server.
    talk.initiating = true;
    // Sent rather than posted, so servers answer through DDEWNDPROC before this call returns and
    // the caller can read initiate_reply at once.
    send_message(broadcast_window, MessageId::DdeInitiate, dde_client_window().value,
                 make_long(application.value, topic.value));
    talk.initiating = false;
}

// Takes only DDE messages until the server answers or the limit has passed.
unsigned wait_for_answer(WindowHandle server)
{
    // Fixed once before the loop, so DDE messages that do not end the wait cannot prolong it.
    auto deadline = std::chrono::steady_clock::now() + dde_wait_limit();
    Message message;
    for (;;) {
        if (get_message_until(message, dde_messages, deadline) != GetResult::Message)
            return 0;
        translate_message(message);
        // Dispatching comes before the checks below because DDEWNDPROC stores ack_status, which
        // the acknowledgement branch then returns. Messages from other senders are dispatched too,
        // but do not end the wait.
        dispatch_message(message);
        if (sender_of(message.word_parameter) != server)
            continue;
        if (message.id == MessageId::DdeAck)
            return conversation().ack_status;
        if (message.id == MessageId::DdeData)
            return 1;
    }
}

// Copies the text with its terminator into a new block; none when it cannot.
GlobalHandle command_block(std::string_view command)
{
    GlobalHandle block = global_alloc(command.size() + 1);
    if (!block)
        return {};
    std::span<char> bytes = global_lock(block);
    // An empty span means the lock failed; the block is released here because the caller gets no
    // handle to free.
    if (bytes.empty()) {
        global_free(block);
        return {};
    }
    std::copy(command.begin(), command.end(), bytes.begin());
    bytes[command.size()] = '\0';
    global_unlock(block);
    return block;
}

}

Conversation& conversation()
{
    return client_state().conversation;
}

bool register_dde_client_class()
{
    return register_class({dde_client_class_name, DDEWNDPROC});
}

bool create_dde_client_window()
{
    CreateParameters parameters;
    parameters.class_name = dde_client_class_name;
    client_state().client = create_window(parameters);
    return static_cast<bool>(client_state().client);
}

WindowHandle dde_client_window()
{
    // A handle whose window has since been destroyed is reported as none.
    return is_window(client_state().client) ? client_state().client : WindowHandle{};
}

bool prepare_program_manager_client(bool first_instance)
{
    if (first_instance && !register_dde_client_class())
        return false;
    return create_dde_client_window();
}

WindowHandle dde_initiate(std::string_view application, std::string_view topic)
{
    Conversation& talk = conversation();
    // Cleared first, so that a reply found below belongs to this initiate and not to an earlier
    // one.
    talk.initiate_reply = {};
    Atom application_atom = global_add_atom(application);
    Atom topic_atom = global_add_atom(topic);
    broadcast_initiate(application_atom, topic_atom);
    if (!talk.initiate_reply && start_program(application, Show::Normal) != start_result::out_of_memory)
        broadcast_initiate(application_atom, topic_atom);
    // Both atoms must outlive the second broadcast, which uses them again. The atoms that come
    // back in an acknowledgement are released separately in DDEWNDPROC.
    global_delete_atom(application_atom);
    global_delete_atom(topic_atom);
    return talk.initiate_reply;
}

unsigned dde_execute(WindowHandle server, std::string_view command)
{
    if (!server)
        return 0;
    GlobalHandle block = command_block(command);
    if (!block)
        return 0;
    // Stays 0 when the post fails, so the caller cannot tell that case from a negative answer or
    // an elapsed wait.
    unsigned answer = 0;
    if (post_message(server, MessageId::DdeExecute, dde_client_window().value, make_long(0, block.value)))
        answer = wait_for_answer(server);
    global_free(block);
    return answer;
}

std::chrono::milliseconds dde_wait_limit()
{
    return client_state().wait_limit;
}

void set_dde_wait_limit(std::chrono::milliseconds limit)
{
    client_state().wait_limit = limit;
}

MessageResult DDEWNDPROC(WindowHandle window, MessageId message, WordParam word, LongParam long_parameter)
{
    Conversation& talk = conversation();
    WindowHandle sender = sender_of(word);
    switch (message) {
    case MessageId::DdeTerminate:
        if (is_window(sender))
            post_message(sender, MessageId::DdeTerminate, window.value, 0);
        // Forgets the server only if it is the recorded one; a terminate from another window
        // leaves the reply in place.
        if (sender == talk.initiate_reply)
            talk.initiate_reply = {};
        return 0;
    case MessageId::DdeAck:
        // When several servers answer one initiate, the last to do so stays recorded. Outside an
        // initiate only the positive bit is kept: a low word of 0xC000 is stored as 0x8000, one of
        // 0x4000 as 0.
        if (talk.initiating) {
            talk.initiate_reply = sender;
            global_delete_atom(Atom{low_word(long_parameter)});
            global_delete_atom(Atom{high_word(long_parameter)});
        } else {
            // The command block in the high word stays with dde_execute, which frees it after the wait.
            talk.ack_status = low_word(long_parameter) & dde_status::positive;
        }
        return 0;
    default:
        return default_window_procedure(window, message, word, long_parameter);
    }
}

void reset_dde_client()
{
    // Puts the wait limit back to its default as well.
    client_state() = ClientState{};
}

}
