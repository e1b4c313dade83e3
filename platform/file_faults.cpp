/*
 * Answers whether a file operation should fail or fall short, following one plan kept for the
 * whole process. Asking about a write or a close also counts it, so ask exactly once per
 * operation. Writes and copies draw on the same disk space budget.
 */
#include "file_faults.h"
#include "file_fault_points.h"

#include <algorithm>

namespace platform::faults {

namespace {

struct ActivePlan {
    Plan plan;
    int writes = 0;
    int closes = 0;
};

ActivePlan& active()
{
    static ActivePlan state;
    return state;
}

bool ends_with(std::string_view text, const std::optional<std::string>& suffix)
{
    // An empty suffix would match every path, so it counts as none.
    return suffix && !suffix->empty() && text.ends_with(*suffix);
}

// Charges only what it grants: with 30 bytes left, a request for 100 gets 30 and the next gets 0.
std::size_t take_disk_space(std::size_t requested)
{
    auto& space = active().plan.disk_space;
    if (!space)
        return requested;
    auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(requested, *space));
    *space -= allowed;
    return allowed;
}

}

void install(const Plan& plan) { active() = ActivePlan { plan, 0, 0 }; }

void clear() { active() = ActivePlan {}; }

int writes_seen() { return active().writes; }

std::size_t bytes_allowed_for_write(std::size_t requested)
{
    auto& state = active();
    ++state.writes;
    std::size_t allowed = requested;
    // The count was raised first, so the first write is number 1.
    if (state.plan.short_write_at && *state.plan.short_write_at == state.writes)
        allowed = requested / 2;
    return take_disk_space(allowed);
}

std::size_t bytes_allowed_for_copy(std::size_t requested) { return take_disk_space(requested); }

bool read_fails(std::string_view host_path) { return ends_with(host_path, active().plan.unreadable_path_suffix); }

bool open_fails(std::string_view host_path) { return ends_with(host_path, active().plan.unopenable_path_suffix); }

bool close_fails()
{
    auto& state = active();
    ++state.closes;
    return state.plan.failed_close_at && *state.plan.failed_close_at == state.closes;
}

bool rename_crosses_file_systems() { return active().plan.cross_device_rename; }

bool temp_file_fails() { return active().plan.temp_files_fail; }

}
