#include "platform/ui/bitmaps.h"

#include "platform/ui/internal/bitmap_images.h"

#include <QByteArray>

#include <map>
#include <string>
#include <utility>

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

// Denser drawings by number and ratio.
std::map<std::pair<int, int>, QImage>& dense_images()
{
    static std::map<std::pair<int, int>, QImage> store;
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

bool register_dense_bitmap(int number, int ratio, std::string_view image_file_bytes)
{
    std::optional<QImage> image = image_from(image_file_bytes);
    if (!image || ratio < 2)
        return false;
    image->setDevicePixelRatio(ratio);
    dense_images()[{number, ratio}] = *image;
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

std::optional<QImage> bitmap_image(int number, qreal ratio)
{
    std::optional<QImage> chosen = bitmap_image(number);
    if (!chosen || ratio <= 1.0)
        return chosen;
    auto& dense = dense_images();
    for (auto found = dense.lower_bound({number, 0}); found != dense.end() && found->first.first == number; ++found) {
        chosen = found->second;
        if (found->first.second >= ratio)
            break;
    }
    return chosen;
}

}
