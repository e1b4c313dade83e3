#include "engine/context/engine_ui.h"

#include "engine/context/silent_engine_ui.h"
#include "platform/text_and_time/charset.h"
#include "state/shorten_path.h"

namespace engine {

namespace {

constexpr std::size_t shown_name_limit = 33;

EngineUi* g_ui = nullptr;

}

std::string shown_file_name(const std::string& oem_name)
{
    return state::shorten_path(platform::oem_to_ansi(oem_name), shown_name_limit);
}

void set_engine_ui(EngineUi* ui)
{
    // Only the pointer is kept, so the interface must outlive its installation.
    g_ui = ui;
    state::set_message_dialogs(ui);
}

EngineUi& engine_ui()
{
    static SilentEngineUi silent;
    return g_ui ? *g_ui : silent;
}

}
