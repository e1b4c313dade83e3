/*
 * Keeps zero-filled blocks in one map for the whole process, keyed by a 16-bit handle. Allocation
 * enters a block with no locks; locking counts up and lends its bytes, unlocking counts down, and
 * freeing is refused until the count is 0 again.
 */
#include "platform/ui/global_memory.h"

#include <map>
#include <memory>
#include <new>

namespace platform::ui {

namespace {

struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::uint32_t locks = 0;
};

struct GlobalMemory {
    std::map<std::uint16_t, Block> blocks;
    std::uint16_t last_handle = 0;
};

GlobalMemory& memory()
{
    static GlobalMemory instance;
    return instance;
}

Block* find_block(GlobalHandle handle)
{
    auto found = memory().blocks.find(handle.value);
    return found == memory().blocks.end() ? nullptr : &found->second;
}

// Counts on from the last handle given out, so a freed number returns only after the counter has
// gone round. The step after 0xFFFF wraps to 0, which names nothing and is skipped.
GlobalHandle next_free_handle()
{
    GlobalMemory& m = memory();
    for (std::uint32_t tries = 0; tries < 0xFFFF; ++tries) {
        m.last_handle = static_cast<std::uint16_t>(m.last_handle + 1);
        if (m.last_handle != 0 && !m.blocks.contains(m.last_handle))
            return GlobalHandle{m.last_handle};
    }
    return {};
}

}

GlobalHandle global_alloc(std::size_t size)
{
    if (size == 0)
        return {};
    GlobalHandle handle = next_free_handle();
    if (!handle)
        return {};
    // The trailing () zeroes the bytes; nothrow turns a shortage into null, and the handle then
    // stays unused.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]());
    if (!bytes)
        return {};
    memory().blocks[handle.value] = Block{std::move(bytes), size, 0};
    return handle;
}

std::span<char> global_lock(GlobalHandle block)
{
    Block* found = find_block(block);
    if (!found)
        return {};
    ++found->locks;
    // The span points into the block itself, so it ends with global_free or reset_global_memory.
    return {found->bytes.get(), found->size};
}

bool global_unlock(GlobalHandle block)
{
    Block* found = find_block(block);
    if (!found || found->locks == 0)
        return false;
    // After two locks, the first unlock gives true and the second false.
    return --found->locks > 0;
}

bool global_free(GlobalHandle block)
{
    Block* found = find_block(block);
    if (!found || found->locks > 0)
        return false;
    memory().blocks.erase(block.value);
    return true;
}

std::size_t global_size(GlobalHandle block)
{
    Block* found = find_block(block);
    return found ? found->size : 0;
}

std::size_t global_block_count()
{
    return memory().blocks.size();
}

// Drops locked blocks too; last_handle stays, so numbering goes on from there.
void reset_global_memory()
{
    memory().blocks.clear();
}

}
