#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

// Global memory blocks: zero-filled blocks named by a 16-bit handle, so that
// a message parameter can hand one from window to window (the command text
// of a DDE execute). Any window of the process may lock a block; its owner,
// the one who allocated it, frees it.
namespace platform::ui {

struct GlobalHandle {
    std::uint16_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const GlobalHandle&) const = default;
};

// None for a size of 0, when memory is short or every handle is taken.
GlobalHandle global_alloc(std::size_t size);
// The block's bytes, counted as one more lock; empty when the handle names nothing.
std::span<char> global_lock(GlobalHandle block);
// Undoes one lock; true while the block is still locked.
bool global_unlock(GlobalHandle block);
// False when the handle names nothing or the block is still locked (its
// bytes may be in use; the block stays).
bool global_free(GlobalHandle block);
std::size_t global_size(GlobalHandle block);

// Blocks that exist now (tests look for blocks left behind).
std::size_t global_block_count();
// Tests: frees every block.
void reset_global_memory();

}
