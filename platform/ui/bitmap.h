#pragma once

#include "platform/ui/colour_ref.h"
#include "platform/ui/handles.h"

#include <memory>
#include <optional>

// A picture in memory: loaded from the program's pictures by number, or blank
// to draw on through a memory context.
namespace platform::ui {

class Bitmap {
public:
    // nullopt when the program has no picture of that number.
    static std::optional<Bitmap> load(int number);
    static Bitmap blank(Size size, ColourRef colour = colours::white);

    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    ~Bitmap();

    Size size() const;
    ColourRef pixel(Point point) const;

    struct Image;
    Image& image() { return *m_image; }
    const Image& image() const { return *m_image; }

private:
    explicit Bitmap(std::unique_ptr<Image> image);
    std::unique_ptr<Image> m_image;
};

}
