/*
 * Fills a modal dialog with a snapshot of the system and closes it on OK. ABOUTDLGPROC gets the
 * dialog's messages; at InitDialog it runs initialise, which takes the values from
 * system_figures() and passes them one by one through show_figure. The text travels through the
 * shared message text in state, so a field must be written before the next figure is formatted.
 */
#include "dialogs/about_dialog.h"

#include "dialogs/about_dialog_controls.h"
#include "dialogs/information_dialog_ok.h"
#include "dialogs/system_figures.h"
#include "platform/files/system_info.h"
#include "platform/ui/dialogs.h"
#include "state/messages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogs {

using namespace platform::ui;
namespace id = about_dialog_id;

namespace {

// A label that cannot be loaded leaves message_text as it was, and the field shows that.
void show_figure(WindowHandle dialog, int field, int label, const std::string& figure)
{
    if (auto text = state::load_string(label))
        state::set_message_text(*text + figure);
    set_dlg_item_text(dialog, field, state::message_text());
}

std::string version_text(std::uint16_t version)
{
    // The major number is the low byte and the minor the high byte: 0x0A03 gives "3.10".
    return std::to_string(version & 0xFF) + "." + std::to_string(version >> 8);
}

int mode_label(std::uint32_t flags)
{
    namespace flag = platform::windows_flag;
    // Enhanced is tested first, so it wins when both mode bits are set; with neither bit the mode
    // is real.
    if (flags & flag::enhanced_mode)
        return state::message::mode_enhanced;
    if (flags & flag::standard_mode)
        return state::message::mode_standard;
    return state::message::mode_real;
}

int processor_label(std::uint32_t flags)
{
    namespace flag = platform::windows_flag;
    // The first matching bit decides, from the oldest processor up; a word with none of these bits
    // gives the 8086 label.
    if (flags & flag::cpu_80186)
        return state::message::processor_80186;
    if (flags & flag::cpu_80286)
        return state::message::processor_80286;
    if (flags & flag::cpu_80386)
        return state::message::processor_80386;
    if (flags & flag::cpu_80486)
        return state::message::processor_80486;
    return state::message::processor_8086;
}

// The free share of a module's local heap in percent, truncated.
std::uint32_t heap_free_percent(std::string_view module)
{
    HeapSpace space = system_figures().heap_space(module);
    // Guards the division below; a heap without a size counts as 0 percent free.
    if (space.total == 0)
        return 0;
    // Widened to 64 bits because free * 100 can exceed 32 bits. With 1000 free of 3000 the result
    // is 33.
    return static_cast<std::uint32_t>(std::uint64_t{space.free} * 100 / space.total);
}

bool initialise(WindowHandle dialog)
{
    SystemFigures& figures = system_figures();
    std::uint32_t flags = figures.windows_flags();
    show_figure(dialog, id::windows_mode, mode_label(flags), {});
    show_figure(dialog, id::processor, processor_label(flags), {});
    show_figure(dialog, id::windows_version, state::message::windows_version_label,
                version_text(figures.windows_version()));
    show_figure(dialog, id::dos_version, state::message::dos_version_label, version_text(figures.dos_version()));
    // Whole kilobytes, rounded down: 2047 bytes show as "1 KB".
    show_figure(dialog, id::free_memory, state::message::free_memory_label,
                std::to_string(figures.free_memory_bytes() >> 10) + " KB");
    std::uint32_t user = heap_free_percent("USER");
    std::uint32_t gdi = heap_free_percent("GDI");
    // The scarcer heap decides: USER at 60 and GDI at 45 show "45%".
    show_figure(dialog, id::free_resources, state::message::free_resources_label,
                std::to_string(std::min(user, gdi)) + "%");
    return true;
}

}

bool ABOUTDLGPROC(WindowHandle dialog, MessageId message, WordParam word, LongParam)
{
    switch (message) {
    case MessageId::InitDialog:
        return initialise(dialog);
    case MessageId::Command:
        return end_on_ok(dialog, word);
    default:
        return false;
    }
}

int run_about_dialog(WindowHandle parent)
{
    dialog_box(id::template_number, parent, ABOUTDLGPROC);
    return 0;
}

}
