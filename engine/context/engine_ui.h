#pragma once

#include "state/messages.h"

#include <string>

namespace engine {

// The only way the engines reach the user besides the numbered messages: the
// progress dialog's fields, gauges and buttons, the cursor and the message
// pump. The desktop program implements it with its progress dialog, the
// console program with its terminal, tests with a recorder. Texts are in the
// Windows (ANSI) character set.
class EngineUi : public state::MessageDialogs {
public:
    // A text field of the progress dialog (225 current file, 243 status,
    // 244 to 249 counters and percentages).
    virtual void set_field_text(int field_id, const std::string& text) = 0;
    // Gauge 250 (current file) or 251 (whole operation), 0 to 100.
    virtual void set_gauge_position(int gauge_id, int position) = 0;
    // A command sent to the progress dialog (330 advances its animation).
    virtual void send_progress_command(int command) = 0;
    // The cipher radio buttons 275 (DES) and 276 (Z-Uvore).
    virtual void check_cipher_button(int button_id, bool checked) = 0;
    // Disabled while a question is open; enabled and updated afterwards.
    virtual void set_progress_enabled(bool enabled) = 0;

    virtual void show_wait_cursor() = 0;
    virtual void restore_cursor() = 0;

    // Dispatches the waiting messages; the progress dialog's confirmed Cancel
    // sets the abort flag from in here. Returns at once when the program is
    // handling a message sent by another program.
    virtual void pump_messages() = 0;
    // The operation has returned: whatever the display still holds back of
    // its reports is shown now.
    virtual void show_pending_progress() { }
};

// The interface of the running operation (not owned). Installing one also
// makes it the message dialogs of state::show_message.
void set_engine_ui(EngineUi* ui);
EngineUi& engine_ui();

}
