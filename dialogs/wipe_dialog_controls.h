#pragma once

// The controls of the wipe dialog's template 14 (resources/vorlex20/dialogs/14.dlg).
namespace dialogs::wipe_dialog_id {

constexpr int template_number = 14;

constexpr int offered_files = 303;
constexpr int chosen_files = 305;
constexpr int remove_empty_directories = 287;
constexpr int ok = 1;
constexpr int cancel = 2;

constexpr int help_context = 110;

}
