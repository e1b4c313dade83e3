#pragma once

// The controls of the file selection dialog's template 9
// (resources/vorlex20/dialogs/9.dlg) and the commands it sends itself.
namespace dialogs::file_selection_id {

constexpr int template_number = 9;

constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int help = 998;
constexpr int mask = 252;
constexpr int apply_mask = 216;
constexpr int start_directory = 227;
constexpr int files = 300;
constexpr int directories = 301;
constexpr int set_start_directory = 218;
constexpr int mark_all = 210;
constexpr int unmark_all = 211;
constexpr int arm_recursive = 215;
constexpr int update = 212;
constexpr int chosen = 302;
constexpr int remove_marked = 209;
constexpr int remove_all = 208;
constexpr int clock = 253;
constexpr int summary = 254;
constexpr int help_line = 230;
constexpr int decoration = 500;

// Sent to itself: which buttons are enabled.
constexpr int button_states = 336;
// Sent to the main dialog on OK: refresh its "Auswahl" mark.
constexpr int selection_status = 290;

constexpr unsigned clock_timer = 329;
constexpr unsigned clock_period_milliseconds = 1000;
constexpr unsigned help_context = 107;

// The pattern field holds 13 characters; 12 of them are read.
constexpr int mask_field_limit = 13;
constexpr int mask_length = 12;
// The display name of a chosen-file line is shortened to this many characters.
constexpr int shown_path_limit = 41;

}
