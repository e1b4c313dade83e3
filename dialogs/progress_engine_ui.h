#pragma once

#include "engine/context/engine_ui.h"
#include "platform/ui/window_system.h"
#include "shell/message_dialogs.h"

#include <chrono>
#include <string>
#include <vector>

// The engines' interface on the desktop: their reports go into the progress
// dialog's fields, gauges, cipher buttons and runners, their questions into
// the message dialogs, and their message pump is the window system's.
namespace dialogs {

class ProgressEngineUi : public engine::EngineUi {
public:
    // No screen shows more than this: reports that come faster are held back
    // and their latest values shown together, with every runner step counted.
    static constexpr std::chrono::milliseconds default_display_interval{20};

    explicit ProgressEngineUi(std::chrono::milliseconds display_interval = default_display_interval);

    void show_information(const std::string& text) override;
    bool ask_warning(const std::string& text) override;
    state::QuestionAnswer ask_question(const std::string& text) override;

    void show_current_file(const std::string& shown_name) override;
    void show_remaining_files(std::uint64_t count) override;
    void show_phase(engine::Phase phase) override;
    void show_cipher(engine::Cipher cipher) override;
    void show_progress(const engine::ProgressReport& report) override;
    void set_question_open(bool open) override;
    void show_wait_cursor() override;
    void restore_cursor() override;
    void pump_messages() override;
    void show_pending_progress() override;

private:
    struct WaitingText {
        int id = 0;
        std::string text;
        bool waiting = false;
    };
    struct WaitingPosition {
        int id = 0;
        int position = 0;
        bool waiting = false;
    };

    void hold_back_text(int field_id, std::string text);
    void hold_back_position(int gauge_id, int position);
    bool display_due() const;
    void dispatch_waiting_messages();

    shell::DesktopMessageDialogs m_dialogs;
    std::chrono::milliseconds m_display_interval;
    std::chrono::steady_clock::time_point m_last_shown;
    std::vector<WaitingText> m_fields;
    std::vector<WaitingPosition> m_gauges;
    int m_waiting_steps = 0;
    std::vector<platform::ui::StandardCursor> m_saved_cursors;
};

}
