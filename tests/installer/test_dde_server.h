/*
 * Stands in for the Program Manager at the other end of a DDE conversation. An initiate is
 * answered with an acknowledgement sent directly, whereas replies to execute messages are posted
 * and reach the client only when it reads its queue. Each command is recorded together with the
 * progress dialog's state, and the public flags let a test make the server silent or end the
 * conversation early.
 */
#pragma once

#include "installer/progress_dialog.h"
#include "installer/installer_dialog_controls.h"

#include "platform/ui/atoms.h"
#include "platform/ui/dde.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/global_memory.h"
#include "platform/ui/window_system.h"

#include <cstring>
#include <string>
#include <vector>

// A Program Manager for tests: a top-level window of this process that
// answers initiates for "PROGMAN" and writes down every command text in the
// order it came, with what the progress dialog showed at that moment.
class TestDdeServer {
public:
    // The dialog's fields are copied while the command is handled, since the dialog may show
    // something else by the time a test looks.
    struct Command {
        std::string text;
        int progress_nesting = 0;
        std::string line_1;
        std::string line_2;
        std::string line_3;
    };

    // When false, initiates are still counted but get no answer, as if no Program Manager were
    // running.
    bool answers_initiate = true;
    bool acknowledges = true;
    // Posts a terminate to the client before acknowledging each command.
    bool terminates_on_execute = false;

    std::vector<Command> commands;
    std::vector<std::string> command_texts() const
    {
        std::vector<std::string> texts;
        for (const Command& command : commands)
            texts.push_back(command.text);
        return texts;
    }
    int initiates = 0;
    std::vector<platform::ui::WindowHandle> terminates_from;
    std::vector<bool> enabled_states;      // each Enable message: its new state

    TestDdeServer()
    {
        using namespace platform::ui;
        // The window procedure holds this object's address, which is why copying is deleted below.
        register_class({class_name, [this](WindowHandle window, MessageId id, WordParam word, LongParam l) {
                            return procedure(window, id, word, l);
                        }});
        CreateParameters parameters;
        parameters.class_name = class_name;
        window = create_window(parameters);
    }
    ~TestDdeServer() { platform::ui::destroy_window(window); }
    TestDdeServer(const TestDdeServer&) = delete;
    TestDdeServer& operator=(const TestDdeServer&) = delete;

    platform::ui::WindowHandle window;

private:
    static constexpr const char* class_name = "TestDdeServer";

    static bool names_progman(platform::ui::Atom atom)
    {
        return platform::ui::global_get_atom_name(atom) == "PROGMAN";
    }

    // Gives an empty string when no progress dialog is open, so commands may arrive at any time.
    std::string progress_text(int id) const
    {
        platform::ui::WindowHandle progress = installer::progress_window();
        return progress ? platform::ui::get_window_text(platform::ui::get_dlg_item(progress, id)) : std::string();
    }

    platform::ui::MessageResult procedure(platform::ui::WindowHandle self, platform::ui::MessageId id,
                                          platform::ui::WordParam word, platform::ui::LongParam l)
    {
        using namespace platform::ui;
        // In DDE messages the word parameter carries the sender's window.
        WindowHandle client{static_cast<std::uint16_t>(word)};
        switch (id) {
        case MessageId::DdeInitiate:
            ++initiates;
            // The low word is the application atom and the high word the topic; both must be
            // PROGMAN.
            if (answers_initiate && names_progman(Atom{low_word(l)}) && names_progman(Atom{high_word(l)})) {
                Atom application = global_add_atom("PROGMAN");
                Atom topic = global_add_atom("PROGMAN");
                // Sent, not posted, so the client has the server's window before its own initiate
                // call returns.
                send_message(client, MessageId::DdeAck, self.value, make_long(application.value, topic.value));
            }
            return 0;
        case MessageId::DdeExecute: {
            // The high word is the handle of the global memory block that holds the command text.
            GlobalHandle block{high_word(l)};
            std::span<char> bytes = global_lock(block);
            // The block may be larger than its text; strnlen stops at the terminator or, lacking
            // one, at the block's end.
            commands.push_back({std::string(bytes.data(), strnlen(bytes.data(), bytes.size())),
                                installer::progress_nesting(), progress_text(installer::progress_dialog_id::line_1),
                                progress_text(installer::progress_dialog_id::line_2),
                                progress_text(installer::progress_dialog_id::line_3)});
            global_unlock(block);
            // Posted ahead of the acknowledgement, so the client meets the terminate while still
            // waiting for its answer.
            if (terminates_on_execute)
                post_message(client, MessageId::DdeTerminate, self.value);
            // The acknowledgement hands back the block's handle, by which the client can tell
            // which command is meant.
            if (acknowledges)
                post_message(client, MessageId::DdeAck, self.value, make_long(dde_status::positive, block.value));
            return 0;
        }
        case MessageId::DdeTerminate:
            terminates_from.push_back(client);
            return 0;
        case MessageId::Enable:
            enabled_states.push_back(word != 0);
            return 0;
        default:
            return default_window_procedure(self, id, word, l);
        }
    }
};
