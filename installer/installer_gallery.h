#pragma once

#include <string>
#include <string_view>

// Pictures of the installer's dialogs for review (`install --gallery DIR`):
// each dialog as the installation shows it, its "section.key" texts and
// fields filled from a setup script.
namespace installer {

// DIRECTORY/11.png (start dialog), 16.png (insert-disk prompt for disk 1),
// 19.png (copy-error dialog with its longest text: a write error on a full
// drive), 400.png (progress dialog a third of the way), and the messages the
// installer can show as DIRECTORY/message-N.png for string N; its icons
// as DIRECTORY/icon-NAME.png. The script
// (file bytes) is compiled and kept as the installer's script. 0 when every
// picture was written; 1 otherwise (the failures on stderr).
int render_installer_gallery(const std::string& host_directory, std::string_view script_bytes);

}
