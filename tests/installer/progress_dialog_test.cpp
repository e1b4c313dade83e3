/*
 * Checks the progress dialog from its arithmetic to its painted pixels. Opening it resets the
 * lines and the bar and raises a nesting count; the setters then act on the one shared dialog, and
 * the close that brings the count to zero destroys it. The later tests queue Cancel or F3 and let
 * pump_pending_messages handle them, whose result tells the caller whether to go on. An expected
 * message box must be announced before pumping, because it opens and is answered inside that call.
 */
#include "installer/installer_dialog_controls.h"
#include "installer/progress_bar.h"
#include "installer/progress_dialog.h"
#include "platform/ui/dialogs.h"
#include "tests/installer/installer_fixture.h"
#include "tests/support/window_image.h"

#include <QColor>
#include <QImage>

using namespace installer_test;
namespace id = installer::progress_dialog_id;

namespace {

class ProgressDialog : public InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        make_windows();
        // Loaded before a test opens the dialog, since the title is taken from the script's
        // Fenster.Titel at that time.
        use_script("[Fenster]\nTitel=Installation\n");
    }

    // Looked up on every call because the bar lives only as long as the dialog, and tests open and
    // close that.
    static WindowHandle bar() { return get_dlg_item(installer::progress_window(), id::bar); }

    // Negative coordinates count from the right or bottom edge, so -1 is the last column or row
    // and -3 lies just inside the frame. This keeps the tests independent of the bar's size. The
    // image is taken anew on each call and shows the current state.
    static QColor pixel(int x, int y)
    {
        QImage image = platform::ui::testing::window_image(bar());
        return image.pixelColor(x < 0 ? image.width() + x : x, y < 0 ? image.height() + y : y);
    }
};

}

TEST(ProgressBar, PercentageOfTheRange)
{
    struct Case {
        std::uint16_t range;
        std::uint16_t position;
        int percentage;
    };
    // The result is rounded down, 1 of 3 giving 33, and capped at 100, as for 25 of 10. A range of
    // 0 must not lead to a division: position 0 then gives 0 and anything beyond it 100. For 65535
    // the product with 100 no longer fits 16 bits.
    const Case cases[] = {
        { 100, 0, 0 }, { 100, 50, 50 }, { 3, 1, 33 }, { 10, 10, 100 },
        { 10, 25, 100 }, { 0, 0, 0 }, { 0, 1, 100 }, { 65535, 65535, 100 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(installer::progress_bar_percentage({ c.range, c.position }), c.percentage)
            << c.range << " " << c.position;
}

TEST_F(ProgressDialog, OpensWithClearedLinesAndTheScriptsTitle)
{
    WindowHandle dialog = installer::open_progress(installer::installer_window());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(is_window_visible(dialog));
    EXPECT_EQ(get_window_text(dialog), "Installation");
    for (int line : { id::line_1, id::line_2, id::line_3, id::line_4 })
        EXPECT_EQ(get_dlg_item_text(dialog, line), "") << line;
    installer::ProgressBarState state = installer::progress_bar_state(bar());
    // An open leaves the bar at 0 of 100, so a caller that sets no range can use percentages as
    // positions.
    EXPECT_EQ(state.range, 100);
    EXPECT_EQ(state.position, 0);
}

TEST_F(ProgressDialog, BarMessagesKeepThePositionGrowingPastTheRange)
{
    installer::open_progress({});
    EXPECT_TRUE(installer::set_progress_range(4));
    EXPECT_TRUE(installer::set_progress_position(3));
    // 3 + 2 = 5 is stored although the range is 4. Only the percentage is capped, 5 * 100 / 4 =
    // 125 becoming 100, so a caller that counts too far does not lose its count.
    EXPECT_TRUE(installer::advance_progress(2));
    installer::ProgressBarState state = installer::progress_bar_state(bar());
    EXPECT_EQ(state.range, 4);
    EXPECT_EQ(state.position, 5);
    EXPECT_EQ(installer::progress_bar_percentage(state), 100);
}

TEST_F(ProgressDialog, BarIsFilledInBlueUpToItsPositionAndWhiteBeyond)
{
    installer::open_progress({});
    EXPECT_EQ(pixel(0, 0), QColor(Qt::black)) << "the frame";
    // The point (2, 2) is inside the frame at the left, where filling begins, and (-3, 2) is its
    // counterpart at the right, where it ends. At 50 the two differ in colour, which shows the
    // direction of the fill.
    EXPECT_EQ(pixel(2, 2), QColor(Qt::white)) << "nothing filled at 0";
    installer::set_progress_position(50);
    EXPECT_EQ(pixel(2, 2), QColor(Qt::blue));
    EXPECT_EQ(pixel(-3, 2), QColor(Qt::white));
    installer::set_progress_position(100);
    EXPECT_EQ(pixel(-3, 2), QColor(Qt::blue)) << "full at the range";
    EXPECT_EQ(pixel(-1, -1), QColor(Qt::black));
}

TEST_F(ProgressDialog, MonochromeDisplayFillsInBlack)
{
    // The colours are chosen before the dialog opens, so its first painting already uses them.
    installer::choose_progress_bar_colours(true);
    installer::open_progress({});
    installer::set_progress_position(100);
    EXPECT_EQ(pixel(2, 2), QColor(Qt::black));
    // Going back to 0 has to repaint the part that was filled, not just add to it.
    installer::set_progress_position(0);
    EXPECT_EQ(pixel(-3, 2), QColor(Qt::white));
}

TEST_F(ProgressDialog, NestedOpensShareOneDialogAndTheLastCloseEndsIt)
{
    WindowHandle first = installer::open_progress({});
    // Set to values other than the defaults so that the reset by the second open can be seen.
    installer::set_progress_range(7);
    installer::set_progress_position(3);
    WindowHandle second = installer::open_progress({});
    EXPECT_EQ(first, second);
    EXPECT_EQ(installer::progress_nesting(), 2);
    EXPECT_EQ(installer::progress_bar_state(bar()).range, 100) << "every open resets the bar";
    EXPECT_EQ(installer::progress_bar_state(bar()).position, 0);
    // The first close only lowers the count from 2 to 1; callers that open the dialog around their
    // own step therefore cannot take it away from the caller outside.
    installer::close_progress();
    EXPECT_TRUE(is_window(first));
    installer::close_progress();
    EXPECT_FALSE(is_window(first));
    EXPECT_FALSE(installer::progress_window());
}

// With no dialog there is no window to send to. The functions report this with false, so callers
// need not ask first whether it is open.
TEST_F(ProgressDialog, OperationsDoNothingWhileItIsClosed)
{
    EXPECT_FALSE(installer::set_progress_line(id::line_1, "%s", "x"));
    EXPECT_FALSE(installer::set_progress_range(3));
    EXPECT_FALSE(installer::set_progress_position(1));
    EXPECT_FALSE(installer::advance_progress(1));
}

TEST_F(ProgressDialog, LinesAreFormattedIntoAtMost199Characters)
{
    WindowHandle dialog = installer::open_progress({});
    EXPECT_TRUE(installer::set_progress_line(id::line_2, "Kopieren von  %s", "VORLEX20.EXE"));
    EXPECT_EQ(get_dlg_item_text(dialog, id::line_2), "Kopieren von  VORLEX20.EXE");
    // 300 characters are cut to 199 and the call still succeeds. The temporary string lives until
    // the end of the statement, long enough for the pointer passed to the formatting.
    EXPECT_TRUE(installer::set_progress_line(id::line_3, "%s", std::string(300, 'x').c_str()));
    EXPECT_EQ(get_dlg_item_text(dialog, id::line_3), std::string(199, 'x'));
}

TEST_F(ProgressDialog, CancelAsksAndNoGoesOn)
{
    WindowHandle dialog = installer::open_progress(installer::installer_window());
    std::string question;
    expect_message_box(id_no, &question);
    // The click is queued, not sent, so it is handled only when the pump runs, as during a copy.
    harness.queue_click(dialog, id_cancel);
    // The answer No yields true, which tells the caller to continue, and leaves both windows in
    // place.
    EXPECT_TRUE(installer::pump_pending_messages());
    EXPECT_EQ(question, ansi("Installation ist noch nicht vollständig. Sind Sie sicher, daß Sie die Installation "
                             "beenden möchten ?  "));
    EXPECT_TRUE(is_window(dialog));
    EXPECT_TRUE(installer::installer_window());
    expect_no_failures();
}

TEST_F(ProgressDialog, CancelConfirmedClosesOneLevelAndEndsTheInstallation)
{
    WindowHandle dialog = installer::open_progress(installer::installer_window());
    expect_message_box(id_yes);
    harness.queue_click(dialog, id_cancel);
    // Yes closes the dialog, destroys the installer window and posts the quit request. All this
    // happens inside the pump, so the caller's window handles are dead once it returns false.
    EXPECT_FALSE(installer::pump_pending_messages()) << "the quit request is seen";
    EXPECT_FALSE(is_window(dialog));
    EXPECT_EQ(installer::progress_nesting(), 0);
    EXPECT_FALSE(installer::installer_window());
    // A second call returns true because the request is reported once. The caller has to act on
    // the first false, since it will not be repeated.
    EXPECT_TRUE(installer::pump_pending_messages()) << "and taken from the queue";
    expect_no_failures();
}

// The key is recognised by the pump itself and leads to the same question as Cancel. It is tried
// with both answers in one dialog, so declining once must not disable it.
TEST_F(ProgressDialog, F3IsCaughtWhileMessagesArePumped)
{
    WindowHandle dialog = installer::open_progress(installer::installer_window());
    expect_message_box(id_no);
    harness.queue_key(key::f3);
    EXPECT_TRUE(installer::pump_pending_messages());
    EXPECT_EQ(harness.dialogs_seen(), std::vector<int>{ message_box_template_number });
    EXPECT_TRUE(is_window(dialog));

    expect_message_box(id_yes);
    harness.queue_key(key::f3);
    EXPECT_FALSE(installer::pump_pending_messages());
    EXPECT_FALSE(is_window(dialog));
    expect_no_failures();
}
