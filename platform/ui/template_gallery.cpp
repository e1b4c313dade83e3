/*
 * Puts dialogs on the screen one at a time and saves each as a PNG file. render_template_gallery
 * walks through the loaded templates and carries on after a failure, remembering it in the result;
 * save_modal_dialog_picture catches a dialog that other code opens, by way of the modal loop hook.
 */
#include "platform/ui/template_gallery.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_picture.h"
#include "platform/ui/window_system.h"

#include <cstdio>
#include <filesystem>

namespace platform::ui {

namespace {

// Gives a host only for a template with the child style, since create_window refuses a child
// without a living parent. For the others the empty handle means that the dialog stands on its
// own.
WindowHandle host_for(int number)
{
    const DialogTemplate* dialog = find_dialog_template(number);
    if (!dialog || !(dialog->style & style::child))
        return {};
    constexpr const char* host_class = "VorlexGalleryHost";
    if (!is_class_registered(host_class))
        register_class({host_class, default_window_procedure});
    CreateParameters parameters;
    parameters.class_name = host_class;
    parameters.style = style::popup;
    parameters.rectangle = Rect{0, 0, 800, 800};
    return create_window(parameters);
}

}

bool make_gallery_directory(const std::string& host_directory, std::string_view program_name)
{
    std::error_code error;
    std::filesystem::create_directories(host_directory, error);
    if (!error)
        return true;
    std::fprintf(stderr, "%.*s: %s: %s\n", static_cast<int>(program_name.size()), program_name.data(),
                 host_directory.c_str(), error.message().c_str());
    return false;
}

int render_template_gallery(const std::string& host_directory, std::string_view program_name)
{
    if (!make_gallery_directory(host_directory, program_name))
        return 1;
    const std::string program(program_name);
    int result = 0;
    // Answering false to every message leaves the dialog as its template describes it.
    auto without_procedure = [](WindowHandle, MessageId, WordParam, LongParam) { return false; };
    for (int number : dialog_template_numbers()) {
        WindowHandle host = host_for(number);
        WindowHandle dialog = create_dialog(number, host, without_procedure);
        std::string path = host_directory + "/" + std::to_string(number) + ".png";
        if (!dialog) {
            std::fprintf(stderr, "%s: template %d cannot be made\n", program.c_str(), number);
            result = 1;
            continue;
        }
        if (host) {
            // The host starts at 800 by 800 and is now cut to the size of the dialog, which is
            // known only once the dialog has been made.
            move_window(host, get_client_rect(dialog));
            show_window(host, Show::Show);
        }
        show_window(dialog, Show::Show);
        if (!save_window_picture(dialog, path)) {
            std::fprintf(stderr, "%s: %s cannot be written\n", program.c_str(), path.c_str());
            result = 1;
        }
        // The dialog goes before its host, while its parent still exists.
        destroy_window(dialog);
        if (host)
            destroy_window(host);
    }
    return result;
}

// Only the first modal dialog that starts while open runs is pictured and ended; the hook leaves
// later ones alone.
bool save_modal_dialog_picture(const std::function<void()>& open, const std::string& host_path,
                               MessageResult end_result)
{
    bool shown = false;
    bool saved = false;
    set_modal_loop_hook([&](WindowHandle dialog) {
        if (shown)
            return;
        // Set before the picture is taken, because that dispatches Paint messages; a call of the
        // hook during it then returns at once.
        shown = true;
        saved = save_window_picture(dialog, host_path);
        end_dialog(dialog, end_result);
    });
    open();
    // The hook refers to local variables of this function, so it must be removed before they go
    // out of scope.
    set_modal_loop_hook({});
    return shown && saved;
}

}
