/*
 * Keeps a single block with a use count in a function-local static, so each successful acquire
 * must be matched by one release, and a span from copy_buffer must not be used after the last
 * release.
 */
#include "installer/copy_buffer.h"

#include <new>
#include <utility>

namespace installer {

namespace {

struct CopyBuffer {
    std::unique_ptr<std::uint8_t[]> block;
    std::size_t size = 0;
    int use_count = 0;
    CopyBufferAllocator allocator;
};

CopyBuffer& buffer()
{
    static CopyBuffer shared;
    return shared;
}

std::unique_ptr<std::uint8_t[]> allocate(std::size_t size)
{
    if (buffer().allocator)
        return buffer().allocator(size);
    // nothrow gives null instead of an exception, which lets the caller try a smaller size.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

}

bool acquire_copy_buffer()
{
    CopyBuffer& shared = buffer();
    if (shared.use_count++ > 0)
        return true;
    // Tries 61440, 30720, 15360 and so on; after 1 the division gives 0 and the loop ends.
    for (std::size_t size = copy_buffer_size; size > 0; size /= 2) {
        if (auto block = allocate(size)) {
            shared.block = std::move(block);
            shared.size = size;
            return true;
        }
    }
    --shared.use_count;
    return false;
}

void release_copy_buffer()
{
    CopyBuffer& shared = buffer();
    // A surplus release is ignored, so the count cannot become negative.
    if (shared.use_count == 0)
        return;
    if (--shared.use_count == 0) {
        shared.block.reset();
        shared.size = 0;
    }
}

std::span<std::uint8_t> copy_buffer()
{
    return { buffer().block.get(), buffer().size };
}

int copy_buffer_use_count()
{
    return buffer().use_count;
}

void set_copy_buffer_allocator(CopyBufferAllocator allocator)
{
    buffer().allocator = std::move(allocator);
}

}
