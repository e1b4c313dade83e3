#pragma once

#include <string>

namespace engine {

// Answers of the question dialog (yes / no / all), numbered as its results.
enum class QuestionAnswer { Yes = 0, No = 1, All = 2 };

// The only way the engines reach the user. The desktop program implements it
// with the progress dialog and the message dialogs; the console program with
// its terminal; tests record every call. Texts are in the Windows (ANSI)
// character set.
class EngineUi {
public:
    virtual ~EngineUi() = default;

    // A text field of the progress dialog (225 current file, 243 status,
    // 244 to 249 counters and percentages).
    virtual void set_field_text(int field_id, const std::string& text) = 0;
    // Gauge 250 (current file) or 251 (whole operation), 0 to 100.
    virtual void set_gauge_position(int gauge_id, int position) = 0;
    // A command sent to the progress dialog (330 advances its animation).
    virtual void send_progress_command(int command) = 0;
    // The cipher radio buttons 275 (DES) and 276 (Z-Uvore).
    virtual void check_cipher_button(int button_id, bool checked) = 0;

    // A numbered message in the information dialog; the text is already in
    // the message buffer. Returns when the user has closed it.
    virtual void show_message_text(int number, const std::string& text) = 0;
    // A notice (string of the string table) in the information dialog.
    virtual void show_notice_text(const std::string& text) = 0;
    // The warning dialog: true for "&Ja".
    virtual bool ask_warning(const std::string& text) = 0;
    // The question dialog (ja / alle / nein).
    virtual QuestionAnswer ask_question(const std::string& text) = 0;

    // Disabling the progress dialog while a question is open, and enabling
    // and updating it again afterwards.
    virtual void set_progress_enabled(bool enabled) = 0;

    virtual void show_wait_cursor() = 0;
    virtual void restore_cursor() = 0;

    // Dispatches waiting messages (the desktop's message pump); may set the
    // abort flag through the progress dialog's confirmed Cancel.
    virtual void pump_messages() = 0;
};

}
