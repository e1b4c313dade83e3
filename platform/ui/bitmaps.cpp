/*
 * Keeps image files handed over as bytes and decodes each one when it is first asked for.
 * Registering checks the format and stores the bytes; a lookup passes the stored entry through
 * image_of, which swaps the bytes for the decoded picture. Plain bitmaps, icons and denser
 * drawings have separate stores, and registering under a used key replaces the entry together with
 * its decoded picture.
 */
#include "platform/ui/bitmaps.h"

#include "platform/ui/internal/bitmap_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform::ui {

namespace {

// An image file as it was handed over, decoded the first time it is shown:
// the program starts without decoding the pictures it does not show yet.
struct StoredImage {
    QByteArray file;
    int ratio = 1;
    std::optional<QImage> decoded;
};

// Needs the stored entry itself, not a copy, because it records the outcome there. Bytes without a
// picture mean not yet tried, a picture means done, and neither means that decoding failed.
std::optional<QImage> image_of(StoredImage& stored)
{
    if (!stored.decoded) {
        QImage image;
        // A file that cannot be decoded is not tried again.
        if (stored.file.isEmpty() || !image.loadFromData(stored.file)) {
            stored.file.clear();
            return std::nullopt;
        }
        // The ratio makes Qt treat the picture by its logical size: 64 pixels at ratio 2 count as
        // 32 units.
        if (stored.ratio > 1)
            image.setDevicePixelRatio(stored.ratio);
        stored.decoded = image;
        stored.file.clear();
    }
    return stored.decoded;
}

std::map<int, StoredImage>& images()
{
    static std::map<int, StoredImage> store;
    return store;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, StoredImage, std::less<>>& icons()
{
    static std::map<std::string, StoredImage, std::less<>> store;
    return store;
}

// Denser drawings by number and ratio.
std::map<std::pair<int, int>, StoredImage>& dense_images()
{
    static std::map<std::pair<int, int>, StoredImage> store;
    return store;
}

bool has_png_header(std::string_view bytes)
{
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // After the 8 signature bytes come 4 bytes of chunk length, so the first chunk's type stands
    // at offset 12.
    return bytes.size() > 16 && bytes.substr(0, 8) == signature && bytes.substr(12, 4) == "IHDR";
}

// The bytes, when the display library knows their format (PNG by its header,
// anything else by asking the library, which reads only the header).
std::optional<StoredImage> stored_from(std::string_view image_file_bytes, int ratio = 1)
{
    // QByteArray copies the bytes here, so the caller's buffer need not outlive the call.
    StoredImage stored{QByteArray(image_file_bytes.data(), static_cast<qsizetype>(image_file_bytes.size())), ratio, {}};
    if (has_png_header(image_file_bytes))
        return stored;
    QBuffer buffer(&stored.file);
    QImageReader reader(&buffer);
    if (!reader.canRead() || !reader.size().isValid())
        return std::nullopt;
    return stored;
}

}

bool register_bitmap(int number, std::string_view image_file_bytes)
{
    auto stored = stored_from(image_file_bytes);
    if (!stored)
        return false;
    images()[number] = std::move(*stored);
    return true;
}

bool register_icon(std::string_view name, std::string_view image_file_bytes)
{
    auto stored = stored_from(image_file_bytes);
    if (!stored)
        return false;
    icons()[std::string(name)] = std::move(*stored);
    return true;
}

bool register_dense_bitmap(int number, int ratio, std::string_view image_file_bytes)
{
    if (ratio < 2)
        return false;
    auto stored = stored_from(image_file_bytes, ratio);
    if (!stored)
        return false;
    dense_images()[{number, ratio}] = std::move(*stored);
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
    return image_of(found->second);
}

std::optional<QImage> icon_image(std::string_view name)
{
    auto found = icons().find(name);
    if (found == icons().end())
        return std::nullopt;
    return image_of(found->second);
}

std::optional<QImage> bitmap_image(int number, qreal ratio)
{
    std::optional<QImage> chosen = bitmap_image(number);
    // Without a plain bitmap of that number the denser drawings are not considered.
    if (!chosen || ratio <= 1.0)
        return chosen;
    auto& dense = dense_images();
    // Keys sort by number and then ratio, so the walk goes from the coarsest drawing to the first
    // that is dense enough. With ratios 2 and 3 stored, 1.5 takes 2, 2.5 takes 3, and 4 ends with
    // 3. A drawing that cannot be decoded leaves the previous choice in place.
    for (auto found = dense.lower_bound({number, 0}); found != dense.end() && found->first.first == number; ++found) {
        if (auto image = image_of(found->second))
            chosen = image;
        if (found->first.second >= ratio)
            break;
    }
    return chosen;
}

}
