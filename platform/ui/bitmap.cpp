/*
 * Makes pictures in memory, either from a registered image or filled with one colour. Both ways
 * end in the same premultiplied pixel format.
 */
#include "platform/ui/bitmap.h"

#include "platform/ui/internal/bitmap_image_access.h"
#include "platform/ui/internal/bitmap_images.h"

#include <QColor>

#include <algorithm>

namespace platform::ui {

Bitmap::Bitmap(std::unique_ptr<Image> image)
    : m_image(std::move(image))
{
}

// The moves and the destructor are defined here because the unique_ptr needs the complete Image
// type to delete it.
Bitmap::Bitmap(Bitmap&&) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&&) noexcept = default;
Bitmap::~Bitmap() = default;

std::optional<Bitmap> Bitmap::load(int number)
{
    std::optional<QImage> image = bitmap_image(number);
    if (!image || image->isNull())
        return std::nullopt;
    auto content = std::make_unique<Image>();
    content->pixels = image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Bitmap(std::move(content));
}

Bitmap Bitmap::blank(Size size, ColourRef colour)
{
    auto content = std::make_unique<Image>();
    // A QImage without width or height is null, so each side is at least 1: a size of 0 by 5
    // becomes 1 by 5.
    content->pixels = QImage(std::max(size.width, 1), std::max(size.height, 1), QImage::Format_ARGB32_Premultiplied);
    content->pixels.fill(QColor(red_of(colour), green_of(colour), blue_of(colour)));
    return Bitmap(std::move(content));
}

Size Bitmap::size() const
{
    return {m_image->pixels.width(), m_image->pixels.height()};
}

ColourRef Bitmap::pixel(Point point) const
{
    // No colour made by rgb() has its top byte set, so this value cannot be mistaken for a pixel.
    if (!m_image->pixels.valid(point.x, point.y))
        return 0xFFFFFFFF;
    QRgb value = m_image->pixels.pixel(point.x, point.y);
    return rgb(qRed(value), qGreen(value), qBlue(value));
}

}
