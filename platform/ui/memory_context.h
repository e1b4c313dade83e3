#pragma once

#include "platform/ui/bitmap.h"
#include "platform/ui/device_context.h"

#include <memory>

// A device context that draws into a bitmap (a compatible memory context
// with the bitmap selected); closed when it ends.
namespace platform::ui {

class MemoryContext {
public:
    // The bitmap must outlive the context.
    explicit MemoryContext(Bitmap& bitmap);
    ~MemoryContext();
    MemoryContext(const MemoryContext&) = delete;
    MemoryContext& operator=(const MemoryContext&) = delete;

    DeviceContext& context() { return *m_context; }

private:
    struct Surface;
    std::unique_ptr<Surface> m_surface;
    std::unique_ptr<DeviceContext> m_context;
};

}
