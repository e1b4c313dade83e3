#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// The one block through which the installer copies every file, shared by all
// copy steps and held while anyone still uses it.
namespace installer {

constexpr std::size_t copy_buffer_size = 61440;

// Increases the use count; the first user allocates the block, halving the
// size after each failed try down to a last try of 1 byte. False (and the
// count as it was) when even that fails.
bool acquire_copy_buffer();
// Decreases the use count; at 0 the block is freed.
void release_copy_buffer();
// The block; empty while nobody holds it.
std::span<std::uint8_t> copy_buffer();
int copy_buffer_use_count();

// Tests: the allocation through which the block is made (none answers a failure).
using CopyBufferAllocator = std::function<std::unique_ptr<std::uint8_t[]>(std::size_t)>;
void set_copy_buffer_allocator(CopyBufferAllocator allocator);

}
