#pragma once

#include "platform/ui/dialogs.h"
#include "state/messages.h"

// The three small modal dialogs that show `message_text`: information
// (template 5), warning (template 4) and question (template 11).
namespace shell {

namespace message_dialog {
constexpr int information_template = 5;
constexpr int warning_template = 4;
constexpr int question_template = 11;

constexpr int information_text = 241;
constexpr int warning_text = 240;
constexpr int question_text = 260;

constexpr int ok_button = 1;
constexpr int yes_button = 6;
constexpr int no_button = 7;
constexpr int all_button = 224;
}

// Each shows message_text at initialisation and closes only through its own
// buttons; Escape (command 2) and the pictures are left unhandled.
bool INFODLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                 platform::ui::LongParam long_parameter);
bool WARNINGDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                    platform::ui::LongParam long_parameter);
bool QUESTIONDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                     platform::ui::LongParam long_parameter);

// The message dialogs on the desktop, parented to the window that is active
// when they open (the calling dialog, or the main window).
class DesktopMessageDialogs : public state::MessageDialogs {
public:
    void show_information(const std::string& text) override;
    bool ask_warning(const std::string& text) override;
    state::QuestionAnswer ask_question(const std::string& text) override;
};

}
