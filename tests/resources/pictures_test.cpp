/*
 * Checks the program's pictures in two ways. The first two tests fetch the PNG data by name and
 * decode it with Qt, to compare sizes and colour counts without going through Bitmap. The last one
 * starts the window system, registers the pictures and then loads them by number as Bitmap, in
 * that order.
 */
#include "resources/vorlex20/pictures.h"

#include "platform/ui/bitmap.h"
#include "platform/ui/window_system.h"
#include "tests/support/window_system_at_exit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::ui::Bitmap;
using platform::ui::Size;

namespace {

// Data that cannot be read gives a null image, so callers check isNull() before they look at the
// size.
QImage decode(std::string_view png)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG");
}

// The push buttons that show a face of their own, by dialog.
const int face_buttons[] = {
    200, 201, 202, 204, 207, 214,   // main dialog
    206,                            // setup
    205, 226, 227, 228,             // password and user password
    208, 209, 210, 211, 212, 215, 216, 218, 500,   // file selection
    219, 220, 221, 222,             // the move buttons of the list dialogs
};
// The state times 1000 is added to the button's number to form the picture's name: button 221
// pressed is 221 + 3 * 1000, the picture "3221".
constexpr int face_states[] = {1, 3, 5};   // normal, pressed, focused

}

TEST(PicturesTest, EveryPictureTheProgramUsesExistsWithItsSize)
{
    struct Expect {
        std::string name;
        Size size;
    };
    std::vector<Expect> expected;
    for (int number = 100; number <= 108; ++number)
        expected.push_back({std::to_string(number), {32, 32}});
    for (const char* name : {"901", "904", "VORLEX20", "D", "FILE"})
        expected.push_back({name, {32, 32}});
    expected.push_back({"902", {21, 21}});   // the size at which the question dialog shows it
    // Twice the pixels each way, for screens at scale factor 2.
    expected.push_back({"901@2x", {64, 64}});
    expected.push_back({"902@2x", {42, 42}});
    expected.push_back({"904@2x", {64, 64}});
    // Gives 1500, 3500 and 5500. Only button 500 has its size fixed here; the next test compares
    // the states of a button just with one another.
    for (int state : face_states)
        expected.push_back({std::to_string(500 + state * 1000), {99, 20}});

    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        std::optional<std::string_view> png = resources::vorlex20_picture(e.name);
        // Guards the dereference below; a missing picture ends the whole test, and the trace names
        // it.
        ASSERT_TRUE(png);
        QImage image = decode(*png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), e.size.width);
        EXPECT_EQ(image.height(), e.size.height);
        EXPECT_LE(image.colorCount(), 16);
    }
}

TEST(PicturesTest, EveryFaceButtonHasAllThreeStatesOfOneSize)
{
    for (int button : face_buttons) {
        SCOPED_TRACE(button);
        // Equal sizes fall together in the set, so one entry at the end means that the three
        // states agree.
        std::set<std::pair<int, int>> sizes;
        for (int state : face_states) {
            std::optional<std::string_view> png = resources::vorlex20_picture(std::to_string(button + state * 1000));
            ASSERT_TRUE(png);
            QImage image = decode(*png);
            ASSERT_FALSE(image.isNull());
            sizes.insert({image.width(), image.height()});
        }
        EXPECT_EQ(sizes.size(), 1u);
    }
}

TEST(PicturesTest, RegisteredPicturesLoadAsBitmapsByNumber)
{
    // Static, so that the arguments stay valid after the test has returned.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    platform::ui::start_window_system(argc, argv);
    ASSERT_TRUE(resources::register_vorlex20_pictures());
    std::optional<Bitmap> runner = Bitmap::load(103);
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->size(), (Size{32, 32}));
    std::optional<Bitmap> pressed = Bitmap::load(3221);
    ASSERT_TRUE(pressed);
    // 109 is the first number after the run 100 to 108.
    EXPECT_FALSE(Bitmap::load(109));
    std::optional<Bitmap> question = Bitmap::load(902);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->size(), (Size{21, 21})) << "a bitmap is the picture itself, not its denser drawing";
    EXPECT_FALSE(resources::vorlex20_picture("VORLEX21"));
}
