#pragma once

#include "state/messages.h"

#include <cstdint>
#include <string>

namespace engine {

// What the running operation is doing, for its status line.
enum class Phase { Encrypting, Storing, Copying, Decrypting, Merging, Wiping, Deleting, RemovingDirectories };

// The cipher of the member being extracted.
enum class Cipher { Des, Srotor };

// One progress report: bytes of the whole selection and of the current file.
// The percentages are rounded down and pass 100 when more was done than announced.
struct ProgressReport {
    std::uint64_t bytes_remaining = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t file_bytes_done = 0;
    std::uint64_t overall_percent = 0;
    std::uint64_t file_percent = 0;

    bool operator==(const ProgressReport&) const = default;
};

// The only way the engines reach the user besides the numbered messages: what
// the operation is doing, the cursor and the message pump. The desktop program
// shows it in its progress dialog, the console program on its terminal, tests
// record it. Texts are in the Windows (ANSI) character set.
class EngineUi : public state::MessageDialogs {
public:
    // The file now worked on, by the name that shown_file_name gives.
    virtual void show_current_file(const std::string& shown_name) = 0;
    // How many of the selected files come after the current one.
    virtual void show_remaining_files(std::uint64_t count) = 0;
    virtual void show_phase(Phase phase) = 0;
    virtual void show_cipher(Cipher cipher) = 0;
    // Every report is also one step of the animation.
    virtual void show_progress(const ProgressReport& report) = 0;
    // True while a question of the engine's own is open: the display waits for the answer.
    virtual void set_question_open(bool open) = 0;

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

// A file's name (OEM character set) as the engines show it: in the Windows
// character set, shortened to 33 characters.
std::string shown_file_name(const std::string& oem_name);

// The interface of the running operation (not owned). Installing one also
// makes it the message dialogs of state::show_message.
void set_engine_ui(EngineUi* ui);
EngineUi& engine_ui();

}
