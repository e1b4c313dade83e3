#include "shell/gallery.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/window_picture.h"
#include "platform/ui/window_system.h"

#include <cstdio>
#include <filesystem>

namespace shell {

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
        platform::ui::WindowHandle dialog = platform::ui::create_dialog(number, {}, without_procedure);
        std::string path = host_directory + "/" + std::to_string(number) + ".png";
        if (!dialog) {
            std::fprintf(stderr, "vorlex20: template %d cannot be made\n", number);
            result = 1;
            continue;
        }
        platform::ui::show_window(dialog, platform::ui::Show::Show);
        if (!platform::ui::save_window_picture(dialog, path)) {
            std::fprintf(stderr, "vorlex20: %s cannot be written\n", path.c_str());
            result = 1;
        }
        platform::ui::destroy_window(dialog);
    }
    return result;
}

}
