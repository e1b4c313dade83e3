#pragma once

#include "platform/ui/handles.h"
#include "platform/ui/message.h"

// The setup dialog (template 8, resources/vorlex20/dialogs/8.dlg): the
// settings for this run (OK) or also for later runs (Save).
namespace dialogs {

namespace setup_dialog_id {
constexpr int template_number = 8;
constexpr unsigned help_context = 116;

constexpr int only_delete = 289;          // DO
constexpr int remove_directories = 287;   // RD
constexpr int create_directories = 285;   // CD
constexpr int encrypt_without_dialog = 291; // NPC
constexpr int wipe_without_dialog = 292;  // NPW
constexpr int network_drives = 294;       // UN
constexpr int dos_matching = 286;         // MD
constexpr int multitasking = 293;         // MT
constexpr int append_extension = 288;     // EX
constexpr int extension = 261;            // EXT
constexpr int ask_before_wipe = 279;      // PW
constexpr int ask_before_overwrite = 280; // PO
constexpr int ok = 1;
constexpr int save = 206;
constexpr int cancel = 2;
constexpr int help = 998;
}

bool SETUPDLGPROC(platform::ui::WindowHandle dialog, platform::ui::MessageId message, platform::ui::WordParam word,
                  platform::ui::LongParam long_parameter);

// Runs the dialog modally; the settings it changed are in effect when it returns. Always 0.
int run_setup_dialog(platform::ui::WindowHandle parent);

}
