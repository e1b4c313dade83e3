/*
 * Gives names to the numbers by which the dialog code addresses its template and controls; they
 * must match the template resource.
 */
#pragma once

// The controls of the about dialog's template 3 (resources/vorlex20/dialogs/3.dlg).
namespace dialogs::about_dialog_id {

constexpr int template_number = 3;

constexpr int title = 100;
constexpr int icons = 111;
constexpr int windows_version = 234;
constexpr int windows_mode = 235;
constexpr int dos_version = 236;
constexpr int processor = 237;
constexpr int free_memory = 238;
constexpr int free_resources = 239;
constexpr int ok = 1;

}
