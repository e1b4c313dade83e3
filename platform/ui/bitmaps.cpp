#include "platform/ui/bitmaps.h"

#include "platform/ui/internal/bitmap_images.h"

#include <QByteArray>

#include <map>

namespace platform::ui {

namespace {

std::map<int, QImage>& images()
{
    static std::map<int, QImage> store;
    return store;
}

}

bool register_bitmap(int number, std::string_view image_file_bytes)
{
    QImage image;
    QByteArray bytes(image_file_bytes.data(), static_cast<qsizetype>(image_file_bytes.size()));
    if (!image.loadFromData(bytes))
        return false;
    images()[number] = image;
    return true;
}

bool has_bitmap(int number)
{
    return images().contains(number);
}

std::optional<QImage> bitmap_image(int number)
{
    auto found = images().find(number);
    if (found == images().end())
        return std::nullopt;
    return found->second;
}

}
