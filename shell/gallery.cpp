#include "shell/gallery.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_picture.h"
#include "platform/ui/window_system.h"

#include <cstdio>
#include <filesystem>

namespace shell {

namespace {

// A child template (the main dialog) is shown inside a plain top-level window.
platform::ui::WindowHandle host_for(int number)
{
    const platform::ui::DialogTemplate* dialog = platform::ui::find_dialog_template(number);
    if (!dialog || !(dialog->style & platform::ui::style::child))
        return {};
    constexpr const char* host_class = "VorlexGalleryHost";
    if (!platform::ui::is_class_registered(host_class))
        platform::ui::register_class({host_class, platform::ui::default_window_procedure});
    platform::ui::CreateParameters parameters;
    parameters.class_name = host_class;
    parameters.style = platform::ui::style::popup;
    parameters.rectangle = platform::ui::Rect{0, 0, 800, 800};
    return platform::ui::create_window(parameters);
}

}

int render_gallery(const std::string& host_directory)
{
    std::error_code error;
    std::filesystem::create_directories(host_directory, error);
    if (error) {
        std::fprintf(stderr, "vorlex20: %s: %s\n", host_directory.c_str(), error.message().c_str());
        return 1;
    }
    int result = 0;
    auto without_procedure = [](platform::ui::WindowHandle, platform::ui::MessageId, platform::ui::WordParam,
                                platform::ui::LongParam) { return false; };
    for (int number : platform::ui::dialog_template_numbers()) {
        platform::ui::WindowHandle host = host_for(number);
        platform::ui::WindowHandle dialog = platform::ui::create_dialog(number, host, without_procedure);
        std::string path = host_directory + "/" + std::to_string(number) + ".png";
        if (!dialog) {
            std::fprintf(stderr, "vorlex20: template %d cannot be made\n", number);
            result = 1;
            continue;
        }
        if (host) {
            platform::ui::Rect area = platform::ui::get_client_rect(dialog);
            platform::ui::move_window(host, area);
            platform::ui::show_window(host, platform::ui::Show::Show);
        }
        platform::ui::show_window(dialog, platform::ui::Show::Show);
        if (!platform::ui::save_window_picture(dialog, path)) {
            std::fprintf(stderr, "vorlex20: %s cannot be written\n", path.c_str());
            result = 1;
        }
        platform::ui::destroy_window(dialog);
        if (host)
            platform::ui::destroy_window(host);
    }
    return result;
}

}
