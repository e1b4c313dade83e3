/*
 * Draws into a bitmap through a paint target that stays open for the object's life.
 */
#include "platform/ui/memory_context.h"

#include "platform/ui/internal/bitmap_image_access.h"
#include "platform/ui/internal/paint_target.h"

namespace platform::ui {

struct MemoryContext::Surface {
    PaintContext context;
};

MemoryContext::MemoryContext(Bitmap& bitmap)
    : m_surface(std::make_unique<Surface>())
{
    m_surface->context = open_paint_target(&bitmap.image().pixels);
    m_context = std::make_unique<DeviceContext>(m_surface->context);
}

MemoryContext::~MemoryContext()
{
    // Built on this paint context, so it goes before the target closes.
    m_context.reset();
    if (m_surface->context)
        close_paint_target(m_surface->context);
}

}
