/*
 * Turns the counts of live windows, fonts and open paint contexts into free and total entries.
 */
#include "platform/ui/resource_tables.h"

#include "platform/ui/internal/font_registry.h"
#include "platform/ui/internal/paint_target.h"
#include "platform/ui/internal/window_internals.h"

#include <algorithm>

namespace platform::ui {

namespace {

TableSpace space_with(std::size_t used)
{
    // A count above the total is cut down to it, so free ends at 0 instead of wrapping round to a
    // huge number.
    auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(used, resource_table_entries));
    return TableSpace{resource_table_entries - taken, resource_table_entries};
}

}

TableSpace window_table_space()
{
    return space_with(window_count());
}

TableSpace drawing_object_table_space()
{
    return space_with(font_count() + paint_target_count());
}

}
