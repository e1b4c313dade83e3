/*
 * Drives the edit fields, check boxes, radio buttons and bitmap buttons of one dialog with clicks,
 * keys and the clipboard, and compares texts, check states, notifications and drawn pixels with
 * what each style asks for. The fixture shows the dialog and records commands as pairs of control
 * id and notification code. Texts are read back as bytes of the Windows character set, so letters
 * beyond ASCII stand as escapes. The last test makes its own harness and checks how dialog units
 * become pixels.
 */
#include "platform/ui/bitmaps.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialogs.h"
#include "tests/support/ui_harness.h"
#include "tests/support/window_image.h"
#include "platform/ui/internal/window_internals.h"
#include "platform/ui/window_system.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

// The word group on 213 opens the radio group and the one on 215 begins the next, so 213 and 214
// switch each other off and leave 215 alone. Buttons 221 and 223 have no text; their faces are
// registered by number in the bitmap test.
const char* const controls_template = R"(
dialog 9301
caption "Felder"
size 220 150
style popup caption
control 201 EDIT      4   4  80 12 ""         border tabstop
control 202 EDIT      4  20  80 12 ""         border tabstop uppercase
control 203 EDIT      4  36  80 12 ""         border tabstop oem-convert
control 204 EDIT      4  52  80 12 ""         border tabstop password
control 205 EDIT      4  68  80 12 "fest"     border tabstop disabled
control 211 BorCheck 100  4  80 12 "&Auto"    auto-checkbox tabstop
control 212 BorCheck 100 20  80 12 "&Hand"    checkbox tabstop
control 213 BorRadio 100 36  80 12 "&Eins"    auto-radio group tabstop
control 214 BorRadio 100 48  80 12 "&Zwei"    auto-radio
control 215 BorCheck 100 64  80 12 "&Drei"    auto-3state tabstop group
control 221 BorBtn    4  90  40 20 ""         tabstop
control 222 BorBtn   50  90  40 20 "Aus"      tabstop disabled
control 223 BorBtn   96  90  20 20 ""         bitmap-only
end
)";

// Makes a one-colour PNG in memory, so the tests need no picture files. The result is binary and
// can hold zero bytes, so its length must come from the string and not from a terminator.
std::string png_of(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto errors = load_dialog_templates({controls_template});
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Commands are recorded and then left to the usual handling by the answer false.
        dialog = create_dialog(9301, {}, [this](WindowHandle, MessageId id, WordParam word, LongParam long_parameter) {
            if (id == MessageId::Command)
                notifications.push_back({static_cast<int>(word), notification_code(long_parameter)});
            return false;
        });
        ASSERT_TRUE(dialog);
        show_window(dialog, Show::Show);
        harness.pump();
    }

    // Counts over the whole test, not since the last click.
    int count(int id, int code) const
    {
        int n = 0;
        for (const auto& [from, what] : notifications)
            n += from == id && what == code ? 1 : 0;
        return n;
    }

    WindowHandle dialog;
    std::vector<std::pair<int, int>> notifications;
    // Declared last and so destroyed first: the dialog's procedure writes to notifications, which
    // must still exist if closing down sends a command.
    UiHarness harness;
};

}

TEST_F(ControlsTest, EditFieldsApplyTheirStylesToWhatIsTyped)
{
    struct Case {
        int id;
        std::string typed;
        std::string kept;
    };
    // Each row tries one style: none, uppercase, oem-convert and password. A refused character is
    // left out, with no substitute in its place.
    const Case cases[] = {
        {201, "abc \xE4\xDF", "abc \xE4\xDF"},
        {202, "abc \xE4\xDF", "ABC \xC4\xDF"},        // upper case as the Windows set has it; "ß" stays
        {203, "a\x80\xE4\xBD", "a\xE4\xBD"},           // "€" has no DOS form and is refused; "ä" and "½" have
        {204, "geheim", "geheim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        harness.type(dialog, c.id, c.typed);
        EXPECT_EQ(harness.text(dialog, c.id), c.kept);
    }
    auto* password = qobject_cast<QLineEdit*>(widget_of(get_dlg_item(dialog, 204)));
    ASSERT_NE(password, nullptr);
    // displayText is what the field draws: six asterisks for the six letters of "geheim", while
    // the text read through the dialog stays in the clear.
    EXPECT_EQ(password->displayText().toStdString(), std::string(6, '*')) << "a password is never shown";
    EXPECT_GE(count(201, notification::edit_change), 1);

    // A disabled field takes no click, so the letters go where the focus was.
    harness.type(dialog, 205, "neu");
    EXPECT_EQ(harness.text(dialog, 205), "fest");
    EXPECT_EQ(harness.text(dialog, 204), "geheimneu");
}

TEST_F(ControlsTest, EditFieldsTakeNoCharacterTheWindowsSetLacks)
{
    // "ā", "中" and "😀" have no Windows form; as "?" they would make another password.
    harness.type(dialog, 204, "ab");
    // Of the five characters only c and ä are kept, behind the "ab" typed before.
    harness.type_utf8("\u0101\u4E2D\U0001F600c\u00E4");
    EXPECT_EQ(harness.text(dialog, 204), "abc\xE4");

    QGuiApplication::clipboard()->setText(QString::fromUtf8("d\u0101e"));
    // The second flag is Control, so this pastes. The clipboard text is filtered like typed text:
    // its middle letter is dropped and "de" is added.
    harness.press_key('V', platform::ui::testing::Modifiers{false, true, false});
    // The literal is split because d and e are hexadecimal digits and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(harness.text(dialog, 204), "abc\xE4" "de");
}

TEST_F(ControlsTest, EditLimitStopsTypingAndSetTextReplacesAll)
{
    send_dlg_item_message(dialog, 201, edit_message::limit_text, 5);
    harness.type(dialog, 201, "1234567");
    EXPECT_EQ(harness.text(dialog, 201), "12345");
    // With room for five, the 6 and the 7 are refused, and each refusal is told once.
    EXPECT_EQ(count(201, notification::edit_max_text), 2);

    harness.press_key(key::back);
    harness.type_characters("x");
    EXPECT_EQ(harness.text(dialog, 201), "1234x") << "room again after a deletion";

    QGuiApplication::clipboard()->setText(QStringLiteral("abcdef"));
    send_dlg_item_message(dialog, 202, edit_message::limit_text, 4);
    harness.click(dialog, 202);
    harness.press_key('V', platform::ui::testing::Modifiers{false, true, false});
    // Six letters are pasted into a limit of four: the first four are kept, in upper case.
    EXPECT_EQ(harness.text(dialog, 202), "ABCD") << "pasted text keeps the field's limit and case";

    // The limit of 5 set above holds for typing, not for the program, which puts eight characters
    // into the field.
    set_dlg_item_text(dialog, 201, "C:\\DATEN");
    // A size of 5 leaves four characters and the zero, "C:\D". The length asked for below leaves
    // the zero out and is 8.
    EXPECT_EQ(get_dlg_item_text(dialog, 201, 5), "C:\\D") << "the buffer size counts the terminating zero";
    EXPECT_EQ(get_window_text_length(get_dlg_item(dialog, 201)), 8);
}

TEST_F(ControlsTest, CheckBoxesAndRadioButtonsFollowTheirKinds)
{
    struct Click {
        int id;
        std::vector<int> states;   // of 211, 212, 213, 214, 215 afterwards
    };
    // The clicks build on each other, so the order of the rows matters: each gives the states
    // after all clicks so far. The three-state box goes from 0 to 1 to 2 and back to 0.
    const Click clicks[] = {
        {211, {1, 0, 0, 0, 0}},
        {211, {0, 0, 0, 0, 0}},
        {212, {0, 0, 0, 0, 0}},    // not automatic: the program decides
        {213, {0, 0, 1, 0, 0}},
        {214, {0, 0, 0, 1, 0}},    // the group holds one checked button
        {215, {0, 0, 0, 1, 1}},
        {215, {0, 0, 0, 1, 2}},
        {215, {0, 0, 0, 1, 0}},
    };
    for (const Click& click : clicks) {
        harness.click(dialog, click.id);
        std::vector<int> states;
        for (int id : {211, 212, 213, 214, 215})
            states.push_back(harness.check_state(dialog, id));
        EXPECT_EQ(states, click.states) << "after a click on " << click.id;
    }
    EXPECT_EQ(count(212, notification::button_clicked), 1) << "every click is told, automatic or not";

    // Button 214 is still checked from the clicks above. The call checks 213 and clears the rest
    // of the range 213 to 214.
    check_radio_button(dialog, 213, 214, 213);
    EXPECT_EQ(harness.check_state(dialog, 213), 1);
    EXPECT_EQ(harness.check_state(dialog, 214), 0);
    // Box 212 ignored the click on it; set by the program, it changes.
    EXPECT_TRUE(check_dlg_button(dialog, 212, 1));
    EXPECT_EQ(harness.check_state(dialog, 212), 1);
}

TEST_F(ControlsTest, DisabledButtonsTakeNoClicks)
{
    harness.click(dialog, 222);
    EXPECT_EQ(count(222, notification::button_clicked), 0);
    enable_window(get_dlg_item(dialog, 222), true);
    // The count below is 1 and not 2, because the first click, made while the button was disabled,
    // left no notification.
    harness.click(dialog, 222);
    EXPECT_EQ(count(222, notification::button_clicked), 1);
}

TEST_F(ControlsTest, ButtonsShowTheirNumberedBitmapFaces)
{
    // The number of a face is the control id plus 1000 for the normal one and plus 3000 for the
    // pressed one: button 221 uses 1221 and 3221.
    ASSERT_TRUE(register_bitmap(1221, png_of(Qt::red, 8)));
    ASSERT_TRUE(register_bitmap(3221, png_of(Qt::blue, 8)));
    ASSERT_TRUE(register_bitmap(1223, png_of(Qt::green, 12)));
    WindowHandle button = get_dlg_item(dialog, 221);
    WindowHandle picture = get_dlg_item(dialog, 223);
    // The dialog was already shown before the bitmaps were registered, so the button has to be
    // drawn anew.
    invalidate_rect(button);
    harness.pump();

    QImage face = platform::ui::testing::window_image(button);
    // The centre pixel is taken because it lies on the face, away from the frame.
    EXPECT_EQ(face.pixelColor(face.rect().center()), QColor(Qt::red));
    send_message(button, button_message::set_state, 1);
    face = platform::ui::testing::window_image(button);
    EXPECT_EQ(face.pixelColor(face.rect().center()), QColor(Qt::blue)) << "the pressed face";
    send_message(button, button_message::set_state, 0);
    enable_window(button, false);
    face = platform::ui::testing::window_image(button);
    QColor faint = face.pixelColor(face.rect().center());
    // Equal red, green and blue mean a grey without colour. Full red has about half the lightness
    // scale, so the limit below is about a quarter of it and rules out a face gone nearly black.
    EXPECT_TRUE(faint.red() == faint.green() && faint.green() == faint.blue())
        << "a disabled button shows its face without colour, not " << faint.name().toStdString();
    EXPECT_GT(faint.lightness(), QColor(Qt::red).toHsl().lightness() / 2) << "and faint";
    enable_window(button, true);

    QImage shown = platform::ui::testing::window_image(picture);
    EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::green));
    // Data that cannot be read as a picture is refused with false.
    EXPECT_FALSE(register_bitmap(1224, "not a picture"));
}

TEST(DialogUnits, DialogsAreSizedFromTheDialogFontsCharacterCell)
{
    UiHarness harness;
    auto errors = load_dialog_templates({controls_template});
    ASSERT_TRUE(errors.empty());
    WindowHandle dialog = create_dialog(9301, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
    std::uint32_t units = get_dialog_base_units();
    int x = low_word(units);
    int y = high_word(units);
    // Ranges, not fixed values, since the size of the cell depends on the font in use.
    EXPECT_GE(x, 5);
    EXPECT_LE(x, 9);
    EXPECT_GE(y, 12);
    EXPECT_LE(y, 18);
    Rect client = get_client_rect(dialog);
    // A dialog unit is a quarter of the cell's width and an eighth of its height. With a cell of 6
    // by 13, 220 by 150 units give a client area of 330 by 243, the fraction of 243.75 being cut
    // off.
    EXPECT_EQ(client.width(), 220 * x / 4);
    EXPECT_EQ(client.height(), 150 * y / 8);
    // Each edge is converted on its own and multiplied before it is divided, so as little as
    // possible is lost: with a height of 13, 90 becomes 1170 / 8 = 146.
    EXPECT_EQ(map_dialog_rect(dialog, Rect{4, 90, 44, 110}), (Rect{4 * x / 4, 90 * y / 8, 44 * x / 4, 110 * y / 8}));
}
