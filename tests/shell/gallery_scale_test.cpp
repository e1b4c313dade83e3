#include "tests/support/gallery_run.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>


namespace {

namespace fs = std::filesystem;

// vorlex20 as built beside this test program.
fs::path program()
{
    return test_support::built_program("shell/vorlex20");
}

// Both galleries are made once for the tests of this file and removed after them.
class GalleryAtScaleTwo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vorlex-gallery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_base = pattern;
        ASSERT_TRUE(fs::exists(program())) << "build the target vorlex20 first: " << program();
        ASSERT_EQ(test_support::run_gallery(program(), s_base / "1", "1"), 0);
        ASSERT_EQ(test_support::run_gallery(program(), s_base / "2", "2"), 0);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        if (!s_base.empty())
            fs::remove_all(s_base, ignored);
    }
    static QImage picture(const char* scale, const std::string& name)
    {
        return QImage(QString::fromStdString((s_base / scale / name).string())).convertToFormat(QImage::Format_RGB32);
    }
    static std::set<std::string> names()
    {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(s_base / "1"))
            found.insert(entry.path().filename().string());
        return found;
    }
    static inline fs::path s_base;
};

bool far_apart(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64
        || std::abs(qBlue(a) - qBlue(b)) > 64;
}

TEST_F(GalleryAtScaleTwo, EveryPictureIsTwiceTheSizeAndShowsTheSameDialog)
{
    std::set<std::string> all = names();
    ASSERT_FALSE(all.empty());
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        QImage single = picture("1", name);
        QImage dense = picture("2", name);
        ASSERT_EQ(dense.size(), single.size() * 2);
        // Shrunk back, the dense picture is the same dialog: a half-drawn or shifted one differs widely.
        QImage shrunk = dense.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int y = 0; y < single.height(); ++y)
            for (int x = 0; x < single.width(); ++x)
                differing += far_apart(single.pixel(x, y), shrunk.pixel(x, y));
        EXPECT_LT(differing, single.width() * single.height() / 10);
    }
}

// The colours in `area` of the dense picture that the same area (halved) of the scale-1
// picture does not have: a scaled drawing has colours between its edges' two sides.
int colours_not_at_scale_one(const QImage& single, const QImage& dense, QRect area)
{
    std::set<QRgb> colours_at_one;
    for (int y = area.top() / 2; y <= area.bottom() / 2; ++y)
        for (int x = area.left() / 2; x <= area.right() / 2; ++x)
            colours_at_one.insert(single.pixel(x, y));
    int foreign = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            foreign += !colours_at_one.contains(dense.pixel(x, y));
    return foreign;
}

// The area (at scale 1) of the pixels of one colour.
QRect area_of(const QImage& image, QRgb colour)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                area |= QRect(x, y, 1, 1);
    return area;
}

// The gauge's digits are the text the layer paints itself. At scale 2 they must be drawn
// with twice the pixels: as sharp as at scale 1 (no colour that scale 1 does not have there),
// and not the scale-1 glyphs with each pixel doubled.
TEST_F(GalleryAtScaleTwo, TheGaugeDigitsAreDrawnSharpAtTwiceTheDetail)
{
    QImage single = picture("1", "7.png");
    QImage dense = picture("2", "7.png");
    ASSERT_EQ(dense.size(), single.size() * 2);
    const QRgb digit = qRgb(0, 0, 255);
    QRect digits = area_of(single, digit);
    ASSERT_FALSE(digits.isEmpty()) << "the gauges show their percentage in blue";
    QRect area(digits.topLeft() * 2, digits.size() * 2);

    int blurred = colours_not_at_scale_one(single, dense, area);
    int split_blocks = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            int blue = 0;
            for (QPoint p : {QPoint(x, y), QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)})
                blue += dense.pixel(p) == digit;
            split_blocks += blue != 0 && blue != 4;
        }
    }
    EXPECT_EQ(blurred, 0) << "colours between ink and paper: the digits were scaled, not drawn";
    EXPECT_GT(split_blocks, 0) << "every 2 x 2 block is one colour: the digits were pixel-doubled";
}

// The message pictures have a drawing with twice the pixels: shown at scale 2 instead of the
// scale-1 picture enlarged, they have only the sixteen colours of their art.
TEST_F(GalleryAtScaleTwo, TheMessagePicturesAreDrawnFromTheirDenserDrawings)
{
    struct Case {
        const char* gallery_picture;
        QRgb colour;    // a colour only the message picture has in its dialog
    };
    const Case cases[] = {{"4.png", qRgb(255, 255, 0)}, {"5.png", qRgb(0, 0, 255)}, {"11.png", qRgb(0, 0, 255)}};
    for (const Case& picture_case : cases) {
        SCOPED_TRACE(picture_case.gallery_picture);
        QImage single = picture("1", picture_case.gallery_picture);
        QImage dense = picture("2", picture_case.gallery_picture);
        QRect sign = area_of(single, picture_case.colour);
        ASSERT_FALSE(sign.isEmpty());
        EXPECT_EQ(colours_not_at_scale_one(single, dense, QRect(sign.topLeft() * 2, sign.size() * 2)), 0);
    }
}

}
