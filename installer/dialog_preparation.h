#pragma once

#include "platform/ui/handles.h"

// What every installer dialog does when it initialises.
namespace installer {

// Centres the dialog (a third from the top) without activating it, then
// replaces every text of the form "section.key" - the dialog's caption and
// the texts of its descendants, depth first - by that key's value in the
// setup script. Texts the script does not name stay as they are.
void prepare_dialog(platform::ui::WindowHandle dialog);

}
