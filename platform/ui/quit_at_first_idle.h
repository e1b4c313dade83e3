#pragma once

// For start-up measurements: posts Quit (code 0) the first time get_message
// finds nothing to do, that is once every window shown so far is painted.
namespace platform::ui {

void quit_at_first_idle();

}
