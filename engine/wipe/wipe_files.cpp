#include "engine/wipe/wipe.h"

#include "engine/context/engine_context.h"
#include "engine/context/engine_ui.h"
#include "engine/wipe/internal/plain_deletion.h"

#include "platform/text_and_time/charset.h"
#include "state/operation_state.h"
#include "state/settings.h"
#include "state/shorten_path.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int field_current_file = 225;
constexpr int field_status = 243;
constexpr int field_remaining_files = 244;
constexpr std::size_t shown_path_limit = 33;

void show_status(const char* utf8_text)
{
    engine_ui().set_field_text(field_status, platform::utf8_to_ansi_lossy(utf8_text));
}

}

bool& readonly_answer_all()
{
    static bool answer_all = false;
    return answer_all;
}

int wipe_files(const std::vector<std::string>& names, const std::vector<std::uint64_t>& sizes)
{
    state::OperationState& state = state::operation_state();
    OperationContext& context = operation_context();
    bool delete_only = state::settings().DO != 0;
    std::size_t count = std::min(names.size(), sizes.size());

    context.remaining_files = count;
    context.remaining_bytes = state.selection_total;
    context.done_bytes = 0;
    readonly_answer_all() = false;
    show_status(delete_only ? "einfaches Löschen" : "Vernichten");

    for (std::size_t i = 0; i < count && !state.abort_flag; ++i) {
        context.file_size = sizes[i];
        context.remaining_files -= 1;
        engine_ui().set_field_text(field_remaining_files, std::to_string(context.remaining_files));
        engine_ui().set_field_text(field_current_file,
                                   state::shorten_path(platform::oem_to_ansi(names[i]), shown_path_limit));
        if (delete_only)
            delete_without_wiping(names[i], sizes[i]);
        else
            wipe_file(names[i], sizes[i]);
        if (state.abort_flag)
            return 1;
    }
    if (state.abort_flag)
        return 1;

    if (state::settings().RD != 0 && state.selection_mode) {
        show_status("Leere Verzeichnisse werden entfernt");
        remove_empty_directories();
    }
    return 0;
}

}
