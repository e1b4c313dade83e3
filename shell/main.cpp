#include "dialogs/gauge.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/pictures.h"
#include "shell/gallery.h"
#include "shell/message_dialogs.h"
#include "shell/template_review.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool load_resources()
{
    std::vector<std::string_view> texts;
    for (std::string_view text : resources::vorlex20_dialog_texts())
        texts.push_back(text);
    auto errors = platform::ui::load_dialog_templates(texts);
    for (const std::string& error : errors)
        std::fprintf(stderr, "vorlex20: dialog template %s\n", error.c_str());
    bool pictures = resources::register_vorlex20_pictures();
    if (!pictures)
        std::fputs("vorlex20: a picture could not be read\n", stderr);
    return errors.empty() && pictures;
}

int usage()
{
    std::fputs("Aufruf: vorlex20 --gallery VERZEICHNIS | --show-template NUMMER\n", stderr);
    return 2;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool gallery = arguments.size() == 2 && arguments[0] == "--gallery";
    bool review = arguments.size() == 2 && arguments[0] == "--show-template";
    if (!gallery && !review) {
        if (!arguments.empty())
            return usage();
        // The main window and its dialogs come with their own work; the
        // engines are reachable through vorlex-cli meanwhile.
        std::fputs("Vorlex 2.0: Das Hauptfenster ist noch nicht fertig. Benutzen Sie vorlex-cli.\n", stderr);
        return 1;
    }
    if (gallery)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    platform::ui::start_window_system(argc, argv);
    if (!dialogs::register_gauge_class())
        return 0;
    if (!load_resources())
        return 1;
    shell::DesktopMessageDialogs message_dialogs;
    state::set_message_dialogs(&message_dialogs);

    int result = 0;
    if (gallery) {
        result = shell::render_gallery(arguments[1]);
    } else {
        char* end = nullptr;
        long number = std::strtol(arguments[1].c_str(), &end, 10);
        result = (end && *end == 0 && !arguments[1].empty()) ? shell::review_template(static_cast<int>(number)) : usage();
    }
    state::set_message_dialogs(nullptr);
    platform::ui::stop_window_system();
    return result;
}
