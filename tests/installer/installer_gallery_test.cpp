#include "tests/support/gallery_run.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>


namespace {

namespace fs = std::filesystem;

// install as built beside this test program.
fs::path program()
{
    return test_support::built_program("installer/install");
}

// The gallery is made once for the tests of this file and removed after them.
class InstallerGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vorlex-install-gallery-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_directory = pattern;
        ASSERT_TRUE(fs::exists(program())) << "build the target vorlex_installer first: " << program();
        ASSERT_EQ(test_support::run_gallery(program(), s_directory), 0);
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        if (!s_directory.empty())
            fs::remove_all(s_directory, ignored);
    }
    static QImage picture(const std::string& name)
    {
        return QImage(QString::fromStdString((s_directory / name).string())).convertToFormat(QImage::Format_ARGB32);
    }
    static inline fs::path s_directory;
};

// The caption's own text: the white pixels of the title bar, cut to their bounds.
QImage caption_text(const QImage& image)
{
    // The bar begins inside the window's frame, at its top left corner.
    const int x = 5;
    const QRgb bar = image.pixel(x, 5);
    QRect text;
    for (int y = 5; y < image.height() && image.pixel(x, y) == bar; ++y)
        for (int column = 0; column < image.width(); ++column)
            if (image.pixel(column, y) == qRgb(255, 255, 255))
                text |= QRect(column, y, 1, 1);
    return image.copy(text);
}

// Whether the icon's opaque pixels appear unchanged somewhere in the picture.
bool shows_icon(const QImage& image, const QImage& icon)
{
    for (int top = 0; top + icon.height() <= image.height(); ++top) {
        for (int left = 0; left + icon.width() <= image.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < icon.height(); ++y)
                for (int x = 0; same && x < icon.width(); ++x)
                    if (qAlpha(icon.pixel(x, y)) == 255)
                        same = (icon.pixel(x, y) | 0xFF000000u) == (image.pixel(left + x, top + y) | 0xFF000000u);
            if (same)
                return true;
        }
    }
    return false;
}

TEST_F(InstallerGallery, HasAPictureOfEveryDialogMessageAndIcon)
{
    for (const char* name : {"11.png", "16.png", "19.png", "400.png", "message-372.png", "message-432.png",
                             "message-435.png", "message-438.png", "icon-1.png", "icon-Disk.png"}) {
        SCOPED_TRACE(name);
        QImage image = picture(name);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 32);
    }
}

// The insert-disk prompt and the progress dialog are captioned "Fenster.Titel": the
// script's title replaces it, so they carry the start dialog's caption, which is that title.
TEST_F(InstallerGallery, CaptionsNamedInTheScriptShowItsTitle)
{
    QImage start = caption_text(picture("11.png"));
    ASSERT_FALSE(start.isNull());
    for (const char* name : {"16.png", "400.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(caption_text(picture(name)), start);
    }
    EXPECT_NE(caption_text(picture("19.png")), start);
}

TEST_F(InstallerGallery, TheDiskPromptShowsTheDiskIcon)
{
    EXPECT_TRUE(shows_icon(picture("16.png"), picture("icon-Disk.png")));
    EXPECT_FALSE(shows_icon(picture("11.png"), picture("icon-Disk.png")));
}

// The bar stands at one of three files: its blue part, from the bar's left
// edge on, is a third of the bar.
TEST_F(InstallerGallery, TheProgressBarIsDrawnAThirdFull)
{
    QImage image = picture("400.png");
    const QRgb blue = qRgb(0, 0, 255);
    int widest = 0;
    int bar = 0;
    for (int y = 0; y < image.height(); ++y) {
        int left = 0;
        while (left < image.width() && image.pixel(left, y) != blue)
            ++left;
        int filled = 0;
        while (left + filled < image.width() && image.pixel(left + filled, y) == blue)
            ++filled;
        int right = left + filled;
        while (right < image.width() && image.pixel(right, y) != qRgb(0, 0, 0))
            ++right;
        if (filled > widest) {
            widest = filled;
            bar = right - left;
        }
    }
    ASSERT_GT(widest, 0) << "no bar drawn in colour B";
    EXPECT_NEAR(static_cast<double>(widest) / bar, 1.0 / 3, 0.02) << widest << " of " << bar;
}

}
