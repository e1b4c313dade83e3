/*
 * Reads the command line, starts the window system and runs one of four modes: the main window,
 * the help viewer, the template gallery or the review of a single template. The help viewer
 * branches off before the resources are loaded; the other modes need the dialog templates and
 * pictures first. Message dialogs and the engine's user interface are local objects whose
 * addresses are registered for the time of the run and withdrawn before the objects end.
 */
#include "dialogs/gauge.h"
#include "dialogs/progress_engine_ui.h"
#include "engine/context/engine_ui.h"
#include "platform/files/drives.h"
#include "platform/text_and_time/charset.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/menu.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/quit_at_first_idle.h"
#include "platform/ui/win_help.h"
#include "platform/ui/window_system.h"
#include "resources/vorlex20/dialog_templates.h"
#include "resources/vorlex20/menus.h"
#include "resources/vorlex20/pictures.h"
#include "shell/dialog_openers.h"
#include "shell/gallery.h"
#include "shell/main_window.h"
#include "shell/message_dialogs.h"
#include "shell/template_review.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> texts_of(std::span<const std::string_view> embedded)
{
    return std::vector<std::string_view>(embedded.begin(), embedded.end());
}

// Each group reports its own errors to stderr and the next is still loaded, so one start shows all
// the failures. Only dialog template and picture errors make the result false; menu and
// accelerator errors are reported, but the program goes on.
bool load_resources()
{
    std::vector<std::string_view> texts;
    for (std::string_view text : resources::vorlex20_dialog_texts())
        texts.push_back(text);
    auto errors = platform::ui::load_dialog_templates(texts);
    for (const std::string& error : errors)
        std::fprintf(stderr, "vorlex20: dialog template %s\n", error.c_str());
    for (const std::string& error : platform::ui::load_menu_resources(texts_of(resources::vorlex20_menu_texts())))
        std::fprintf(stderr, "vorlex20: menu %s\n", error.c_str());
    for (const std::string& error :
         platform::ui::load_accelerator_resources(texts_of(resources::vorlex20_accelerator_texts())))
        std::fprintf(stderr, "vorlex20: accelerators %s\n", error.c_str());
    bool pictures = resources::register_vorlex20_pictures();
    if (!pictures)
        std::fputs("vorlex20: a picture could not be read\n", stderr);
    return errors.empty() && pictures;
}

int run_program(const std::optional<std::string>& command_line_argument)
{
    dialogs::ProgressEngineUi engine_ui;
    // The engine's interface and the dialog openers are in place before the window starts, since a
    // file from the command line may be handled while it does.
    engine::set_engine_ui(&engine_ui);
    shell::dialog_openers() = shell::program_dialog_openers();
    int result = 0;
    if (shell::start_main_window(command_line_argument, platform::ui::Show::Normal)) {
        // For the start-up benchmark: the program ends as soon as its window is painted.
        if (std::getenv("VORLEX_QUIT_WHEN_PAINTED"))
            platform::ui::quit_at_first_idle();
        result = shell::run_message_loop();
    }
    // engine_ui ends with this function, so the pointer to it must be withdrawn first. If the
    // window did not start, the result is still 0.
    engine::set_engine_ui(nullptr);
    return result;
}

// The help viewer alone, for a help file the desktop's menu opens: its
// contents topic, until the user closes it. The file is a host path.
int run_help_viewer(const std::string& help_file)
{
    std::error_code failure;
    std::filesystem::path path = std::filesystem::absolute(help_file, failure);
    // DOS paths never pass a symbolic link, so the file is named by its real path.
    std::filesystem::path real = std::filesystem::weakly_canonical(path, failure);
    if (!failure)
        path = real;
    // Empty when no drive holds the path; the viewer then gets the host path itself in OEM
    // characters.
    std::optional<std::string> dos_path = platform::dos_path_from_host(path.string());
    // A file outside the drives still gets the viewer, which says that it cannot be opened.
    bool shown = platform::ui::show_help_until_closed(dos_path ? *dos_path : platform::utf8_to_oem_lossy(path.string()));
    return shown ? 0 : 1;
}

// Returns 2 so that callers can pass it straight on as the exit code, distinct from the 1 for a
// failed run.
int usage()
{
    std::fputs("Aufruf: vorlex20 [DATEI] | --help-viewer HILFEDATEI | --gallery VERZEICHNIS | --show-template NUMMER\n",
               stderr);
    return 2;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool gallery = arguments.size() == 2 && arguments[0] == "--gallery";
    bool review = arguments.size() == 2 && arguments[0] == "--show-template";
    // Tested without the argument count, unlike the two above, so that "--help-viewer" alone
    // reaches the usage text and is not taken for a file to open.
    bool help_viewer = !arguments.empty() && arguments[0] == "--help-viewer";
    bool program = !gallery && !review && !help_viewer;
    // Two file names, as in "vorlex20 A.VX2 B.VX2", fall under program with a count of 2 and end
    // here, before any window system is started.
    if ((program && arguments.size() > 1) || (help_viewer && arguments.size() != 2))
        return usage();
    // Lets Qt draw without a display. The last argument 0 keeps a value the user has already set,
    // and the call must come before the window system starts, because Qt chooses its platform
    // then.
    if (gallery)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    platform::ui::start_window_system(argc, argv);
    // Needs none of the program's own templates, menus or pictures, so it runs and ends before
    // they are loaded.
    if (help_viewer) {
        int result = run_help_viewer(arguments[1]);
        platform::ui::stop_window_system();
        return result;
    }
    if (!dialogs::register_gauge_class())
        return 0;
    if (!load_resources())
        return 1;
    shell::DesktopMessageDialogs message_dialogs;
    state::set_message_dialogs(&message_dialogs);

    int result = 0;
    if (program) {
        result = run_program(arguments.empty() ? std::nullopt : std::optional<std::string>(arguments[0]));
    } else if (gallery) {
        result = shell::render_gallery(arguments[1]);
    } else {
        char* end = nullptr;
        long number = std::strtol(arguments[1].c_str(), &end, 10);
        // The whole argument must be a number: for "12" end reaches the terminating zero and
        // template 12 is shown, for "12x" it stops at "x" and the usage text appears. An empty
        // argument also ends at the zero, hence the separate test.
        result = (end && *end == 0 && !arguments[1].empty()) ? shell::review_template(static_cast<int>(number)) : usage();
    }
    // Withdrawn while message_dialogs still exists and before the window system stops, so no
    // message can reach either too late.
    state::set_message_dialogs(nullptr);
    platform::ui::stop_window_system();
    return result;
}
