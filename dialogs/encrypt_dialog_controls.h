#pragma once

// The controls of the encrypt dialog's template 15 (resources/vorlex20/dialogs/15.dlg).
namespace dialogs::encrypt_dialog_id {

constexpr int template_number = 15;

constexpr int offered_files = 303;
constexpr int chosen_files = 306;
constexpr int start_directory = 225;
constexpr int output_name = 226;
constexpr int ok = 1;
constexpr int cancel = 2;

constexpr int help_context = 108;
constexpr unsigned shown_start_limit = 30;

}
