#pragma once

#include "platform/ui/internal/help_file.h"

#include <optional>
#include <string>
#include <vector>

// The help viewer: one window with the file's topic list, the topic shown,
// "Inhalt" (the contents topic) and "Schließen". It stands apart from the
// program's windows, as the help program of the old platform did.
namespace platform::ui {

struct HelpPage {
    std::string title;   // UTF-8
    std::string text;
};

// Opens the viewer or brings it forward. A request for the page it already
// shows from the same file only brings it forward.
void show_help_viewer(const std::string& file_name, const std::vector<HelpTopic>& topics, const HelpPage& page);
void close_help_viewer();
// Returns when the viewer that is open now has been closed; at once when none is.
void wait_until_help_viewer_closed();

struct HelpViewerView {
    std::string window_title;
    HelpPage page;
    std::vector<std::string> topic_titles;
};

// What the viewer shows; nullopt when it is closed.
std::optional<HelpViewerView> help_viewer_view();

}
