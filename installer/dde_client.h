#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <chrono>
#include <cstdint>
#include <string_view>

// The installer's side of its DDE conversation with Program Manager: the
// hidden client window (class "ddeClass", procedure DDEWNDPROC), whose handle
// is the client in every DDE message, the initiate and the execute with its
// wait for the answer.
namespace installer {

constexpr const char* dde_client_class_name = "ddeClass";

struct Conversation {
    // The server commands are posted to; none until a conversation has been
    // set up and again after the closing command.
    platform::ui::WindowHandle progman_window;
    // The window that acknowledged the last initiate; cleared by its terminate.
    platform::ui::WindowHandle initiate_reply;
    // Set only while the initiate broadcast is sent.
    bool initiating = false;
    // The acknowledgement flag (0x8000) of the last acknowledgement outside an initiate.
    std::uint16_t ack_status = 0;
};

Conversation& conversation();

bool register_dde_client_class();
// Makes the client window; false when it cannot be made.
bool create_dde_client_window();
platform::ui::WindowHandle dde_client_window();
// What the start-up does for the client: registers the class when it is the
// first instance, in any case makes the window. False ends the installer.
bool prepare_program_manager_client(bool first_instance);

// Asks every top-level window for the application and topic; when none
// answers, starts the application (WinExec) and asks once more. The
// answering server, or none.
platform::ui::WindowHandle dde_initiate(std::string_view application, std::string_view topic);

// Posts the command text to the server and waits for its answer: the
// acknowledgement flag (0x8000 for a positive acknowledgement), 1 for a data
// message, 0 otherwise. While it waits only DDE messages are taken from the
// queue, so other input (F3 included) stays queued. A wait ends after
// `dde_wait_limit` as a negative acknowledgement; a server that cannot be
// posted to gives 0 at once.
unsigned dde_execute(platform::ui::WindowHandle server, std::string_view command);

constexpr std::chrono::milliseconds default_dde_wait_limit{10000};
std::chrono::milliseconds dde_wait_limit();
// Tests shorten the wait.
void set_dde_wait_limit(std::chrono::milliseconds limit);

platform::ui::MessageResult DDEWNDPROC(platform::ui::WindowHandle window, platform::ui::MessageId message,
                                       platform::ui::WordParam word, platform::ui::LongParam long_parameter);

// Tests: forgets the conversation and the client window without touching windows.
void reset_dde_client();

}
