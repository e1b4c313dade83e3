/*
 * Checks where the line under a mnemonic letter is drawn by comparing pictures of paired buttons.
 * The pixels that differ within a pair give the underline's rectangle, and the unmarked picture
 * shows where the letter itself has ink. The letters cover shapes with and without a descender.
 */
#include "platform/ui/dialogs.h"
#include "platform/ui/window_system.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_image.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

// Each labelled button beside the same label without its mnemonic: the two pictures differ by the
// underline only (the focus stays in the edit field).
const char* const underline_template = R"(
dialog 9351
size 200 80
style popup
control 5  EDIT   100   4  60 12 ""         border tabstop
control 11 BorBtn   4   4  44 20 "&Ja"
control 12 BorBtn  52   4  44 20 "Ja"
control 21 BorBtn   4  28  44 20 "&ja"
control 22 BorBtn  52  28  44 20 "ja"
control 31 BorBtn   4  52  44 20 "&alle"
control 32 BorBtn  52  52  44 20 "alle"
end
)";

// Counts the darker half of the grey scale as ink, so faint smoothing at a letter's edges is not
// taken for part of it.
bool is_ink(QRgb pixel)
{
    return qGray(pixel) < 128;
}

TEST(MnemonicUnderline, RunsBelowTheLettersDescenderNotThroughIt)
{
    UiHarness harness;
    auto errors = load_dialog_templates({underline_template});
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Returning false leaves each message to the default dialog handling.
    WindowHandle dialog = create_dialog(9351, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
    ASSERT_TRUE(dialog);
    show_window(dialog, Show::Show);
    harness.pump();

    // Each marked button's plain twin has the next higher id, 11 with 12 for instance; a new pair
    // has to keep to that.
    for (int marked : {11, 21, 31}) {
        SCOPED_TRACE(marked);
        QImage with = platform::ui::testing::window_image(get_dlg_item(dialog, marked));
        QImage without = platform::ui::testing::window_image(get_dlg_item(dialog, marked + 1));
        ASSERT_EQ(with.size(), without.size());
        // Starts empty and grows to the smallest rectangle around all differing pixels.
        QRect underline;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    underline |= QRect(x, y, 1, 1);
        ASSERT_FALSE(underline.isEmpty()) << "the mnemonic is underlined";
        EXPECT_LE(underline.height(), 2) << "one line, nothing else changed";

        // Rows are read downwards, so the last assignment is the lowest inked row under the
        // letter; -1 means none was found.
        int lowest_ink = -1;
        for (int y = 0; y < underline.top(); ++y)
            for (int x = underline.left(); x <= underline.right(); ++x)
                if (is_ink(without.pixel(x, y)))
                    lowest_ink = y;
        ASSERT_GE(lowest_ink, 0) << "the letter stands above its underline";
        for (int x = underline.left(); x <= underline.right(); ++x)
            for (int y = underline.top(); y <= underline.bottom(); ++y)
                EXPECT_FALSE(is_ink(without.pixel(x, y))) << "the underline crosses the letter at " << x << "," << y;
        // At least one row must stay free: with the lowest ink in row 12, the underline may start
        // in row 14 but not in 13.
        EXPECT_GT(underline.top(), lowest_ink + 1) << "a gap between the letter and its underline";
    }
    destroy_window(dialog);
}

}
