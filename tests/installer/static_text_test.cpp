/*
 * Tests the installer's static text window by looking at the pixels it draws. The fixture creates
 * a visible popup of the class, and the tests send it text or messages and examine its image
 * without running a message loop.
 */
#include "installer/static_text.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/window_image.h"

#include <QColor>
#include <QImage>

using namespace installer_test;

namespace {

class StaticText : public InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        make_windows();
        CreateParameters parameters;
        parameters.class_name = std::string(installer::static_text_class_name);
        parameters.style = style::popup | style::visible;
        parameters.rectangle = Rect{ 0, 0, 120, 20 };
        window = create_window(parameters);
        show_window(window, Show::Normal);
    }

    // Counts pixels in the darker half of the lightness range, which on a white window means text.
    int dark_pixels() const
    {
        QImage image = platform::ui::testing::window_image(window);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += image.pixelColor(x, y).lightness() < 128;
        return dark;
    }

    WindowHandle window;
};

}

TEST_F(StaticText, SettingTheTextRepaintsItAtOnceOnTheWindowColour)
{
    ASSERT_TRUE(window);
    EXPECT_EQ(dark_pixels(), 0);
    set_window_text(window, "Kopieren");
    EXPECT_GT(dark_pixels(), 0) << "drawn without a paint message from the queue";
    QImage image = platform::ui::testing::window_image(window);
    // The bottom right corner lies clear of the short text and so shows the background.
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
    set_window_text(window, "");
    EXPECT_EQ(dark_pixels(), 0) << "the old text is painted over";
}

TEST_F(StaticText, ErasingTheBackgroundDoesNothing)
{
    // The answer 1 tells the sender that the background needs no further erasing.
    EXPECT_EQ(send_message(window, MessageId::EraseBackground), 1);
}
