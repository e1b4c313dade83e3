#include "platform/ui/bitmaps.h"

#include "platform/ui/internal/bitmap_images.h"

#include <QByteArray>

#include <map>
#include <string>

namespace platform::ui {

namespace {

std::map<int, QImage>& images()
{
    static std::map<int, QImage> store;
    return store;
}

std::map<std::string, QImage, std::less<>>& icons()
{
    static std::map<std::string, QImage, std::less<>> store;
    return store;
}

std::optional<QImage> image_from(std::string_view image_file_bytes)
{
    QImage image;
    QByteArray bytes(image_file_bytes.data(), static_cast<qsizetype>(image_file_bytes.size()));
    if (!image.loadFromData(bytes))
        return std::nullopt;
    return image;
}

}

bool register_bitmap(int number, std::string_view image_file_bytes)
{
    auto image = image_from(image_file_bytes);
    if (!image)
        return false;
    images()[number] = *image;
    return true;
}

bool register_icon(std::string_view name, std::string_view image_file_bytes)
{
    auto image = image_from(image_file_bytes);
    if (!image)
        return false;
    icons()[std::string(name)] = *image;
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

std::optional<QImage> icon_image(std::string_view name)
{
    auto found = icons().find(name);
    if (found == icons().end())
        return std::nullopt;
    return found->second;
}

}
