/*
 * Shows one dialog template by itself and prints where its bitmap buttons lie and how it was
 * closed. review_template wraps the procedure that belongs to the template, or a plain one that
 * closes on a button click, and adds the printing through a message of its own.
 */
#include "shell/template_review.h"

#include "platform/ui/controls/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "shell/message_dialogs.h"

#include <cstdio>

namespace shell {

namespace {

using namespace platform::ui;

void print_buttons(WindowHandle dialog)
{
    // A button with id 6 at screen position 110,240 and 32 x 20 pixels in size prints "6 110 240
    // 32 20".
    for (int id = -1; id < 1000; ++id) {
        WindowHandle control = get_dlg_item(dialog, id);
        if (!control || class_name(control) != control_class::bitmap_button)
            continue;
        Rect area = get_client_rect(control);
        Point origin = client_to_screen(control, Point{0, 0});
        std::printf("%d %d %d %d %d\n", id, origin.x, origin.y, area.width(), area.height());
    }
    // The dialog stays open after this, so a program reading the output through a pipe would
    // otherwise wait for the lines.
    std::fflush(stdout);
}

DialogProcedure procedure_for(int template_number)
{
    switch (template_number) {
    case message_dialog::information_template:
        return INFODLGPROC;
    case message_dialog::warning_template:
        return WARNINGDLGPROC;
    case message_dialog::question_template:
        return QUESTIONDLGPROC;
    default:
        return [](WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter) {
            if (message != MessageId::Command || notification_code(long_parameter) != notification::button_clicked)
                return false;
            // The control id becomes the result, so the printed result tells which button was
            // clicked.
            end_dialog(dialog, static_cast<MessageResult>(word));
            return true;
        };
    }
}

}

int review_template(int template_number)
{
    state::set_message_text("Vorlage " + std::to_string(template_number) + " zur Ansicht");
    DialogProcedure inner = procedure_for(template_number);
    DialogProcedure procedure = [inner](WindowHandle dialog, MessageId message, WordParam word, LongParam long_parameter) {
        bool handled = inner(dialog, message, word, long_parameter);
        // Posted, not sent, so the buttons are measured after the initialisation has returned.
        if (message == MessageId::InitDialog)
            post_message(dialog, user_message(0x3000));
        if (message == user_message(0x3000)) {
            print_buttons(dialog);
            return true;
        }
        return handled;
    };
    MessageResult result = dialog_box(template_number, {}, procedure);
    // -1 means that no dialog appeared, so there is no result to print.
    if (result == -1) {
        std::fprintf(stderr, "vorlex20: template %d cannot be shown\n", template_number);
        return 1;
    }
    std::printf("result %ld\n", static_cast<long>(result));
    return 0;
}

}
