/*
 * Holds the installed fault plan and answers the file layer's questions about whether an operation
 * should fail now. Each install starts a fresh ActivePlan, whose counters advance as the fault
 * points are asked, so asking is itself what moves a plan towards its n-th failure. Without a plan
 * the answers let operations pass unchanged. The two values that flusher threads need are atomics
 * outside that state.
 */
#include "platform/files/file_faults.h"
#include "platform/files/internal/file_fault_points.h"

#include <algorithm>
#include <atomic>

namespace platform::faults {

namespace {

struct ActivePlan {
    Plan plan;
    bool installed = false;
    int writes = 0;
    int closes = 0;
    int flushes = 0;
};

ActivePlan& active()
{
    static ActivePlan state;
    return state;
}

// Read by flusher threads, so kept apart from the plan that only the program's thread touches.
std::atomic<bool> background_flushes_failing { false };
std::atomic<int> disk_flushes { 0 };

// An unset or empty suffix matches no path; without the second test an empty one would match them
// all.
bool ends_with(std::string_view text, const std::optional<std::string>& suffix)
{
    return suffix && !suffix->empty() && text.ends_with(*suffix);
}

// Grants what is left of the shared budget and deducts it. With 10 bytes left, requests of 8 and 5
// get 8 and 2, and later ones get 0.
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

void install(const Plan& plan)
{
    active() = ActivePlan { plan, true, 0, 0, 0 };
    background_flushes_failing = plan.background_flushes_fail;
    disk_flushes = 0;
}

// The write count goes back to 0 here, but the disk flush count stays readable until the next
// install.
void clear()
{
    active() = ActivePlan {};
    background_flushes_failing = false;
}

int writes_seen() { return active().writes; }

int disk_flushes_seen() { return disk_flushes.load(); }

// Relaxed order is enough, since the number publishes no other data between threads.
void disk_flush_made() { disk_flushes.fetch_add(1, std::memory_order_relaxed); }

// Halving comes before the disk budget: a chosen write of 9 bytes asks for 4, and only those are
// deducted. The call counts even when nothing is allowed.
std::size_t bytes_allowed_for_write(std::size_t requested)
{
    auto& state = active();
    ++state.writes;
    std::size_t allowed = requested;
    if (state.plan.short_write_at && *state.plan.short_write_at == state.writes)
        allowed = requested / 2;
    return take_disk_space(allowed);
}

std::size_t bytes_allowed_for_copy(std::size_t requested) { return take_disk_space(requested); }

bool kernel_copies_allowed() { return !active().installed; }

bool read_fails(std::string_view host_path) { return ends_with(host_path, active().plan.unreadable_path_suffix); }

bool open_fails(std::string_view host_path) { return ends_with(host_path, active().plan.unopenable_path_suffix); }

bool attribute_change_fails(std::string_view host_path)
{
    return ends_with(host_path, active().plan.fixed_attributes_path_suffix);
}

bool close_fails()
{
    auto& state = active();
    ++state.closes;
    return state.plan.failed_close_at && *state.plan.failed_close_at == state.closes;
}

bool flush_fails()
{
    auto& state = active();
    ++state.flushes;
    return state.plan.failed_flush_at && *state.plan.failed_flush_at == state.flushes;
}

bool rename_crosses_file_systems() { return active().plan.cross_device_rename; }

bool temp_file_fails() { return active().plan.temp_files_fail; }

std::optional<std::uint64_t> reported_free_space() { return active().plan.reported_free_space; }
bool unnamed_files_unavailable() { return active().plan.no_unnamed_files; }

bool background_flush_fails() { return background_flushes_failing; }

// A stride of 0 means no write-behind and stays 0, so a plan cannot switch it on for files that
// did not ask.
std::uint64_t write_behind_stride(std::uint64_t requested)
{
    const auto& injected = active().plan.write_behind_stride;
    return injected && requested != 0 ? *injected : requested;
}

bool openat2_missing() { return active().plan.openat2_missing; }

void before_file_placed()
{
    if (active().plan.before_file_placed)
        active().plan.before_file_placed();
}

void before_file_opened()
{
    if (active().plan.before_file_opened)
        active().plan.before_file_opened();
}

}
