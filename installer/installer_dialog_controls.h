#pragma once

// The templates of the installer's dialogs (resources/install/dialogs) and
// the ids of their controls.
namespace installer {

namespace start_dialog_id {
constexpr int template_number = 11;
constexpr int target_directory = 200;
}

namespace disk_dialog_id {
constexpr int template_number = 16;
constexpr int path = 11;
constexpr int disk_label = 12;
}

namespace copy_error_id {
constexpr int template_number = 19;
constexpr int text = 4001;
}

namespace progress_dialog_id {
constexpr int template_number = 400;
constexpr int bar = 401;
constexpr int line_1 = 4001;
constexpr int line_2 = 4002;
constexpr int line_3 = 4003;
constexpr int line_4 = 4004;
}

}
