#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

#include <string>

// The main dialog (template 1): the modeless child that fills the main
// window. The user picks an input file from the directory browser, names an
// output archive, chooses the cipher and starts Encrypt, Decrypt or Wipe; it
// also carries out the menu commands the main window passes on.
namespace shell {

bool MAINDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                 platform::ui::LongParam long_parameter);

// The pattern of the two browser lists ("*.*" at start).
std::string& file_mask();

}
