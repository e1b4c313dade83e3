#pragma once

// The controls of the output directory dialog's template 12
// (resources/vorlex20/dialogs/12.dlg).
namespace dialogs::output_directory_id {

constexpr int template_number = 12;

constexpr int directories = 301;
constexpr int directory = 227;
constexpr int free_kilobytes = 256;
constexpr int selection_kilobytes = 255;
constexpr int ok = 1;
constexpr int cancel = 2;

}
