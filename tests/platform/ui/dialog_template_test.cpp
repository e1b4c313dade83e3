/*
 * Checks how dialogs written as text become templates in memory, and what is reported when the
 * text is wrong. One test parses a complete dialog and compares the fields of the result, the
 * other feeds short broken texts and compares the first error. Both go through
 * parse_dialog_templates, which returns dialogs and errors together, so the errors are looked at
 * first.
 */
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/window_system.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::ui;

TEST(DialogTemplateText, ReadsPlaceTextsAndStylesOfEveryControl)
{
    const char* text = R"(
# a comment
dialog 12
caption "Ausgabe Verzeichnis bestimmen"
at 12 45
size 215 106
style popup caption system-menu modal-frame
font "System" 10
control 301 LISTBOX 8 20 80 70 "" sort notify vscroll border   # trailing comment
control -1  STATIC  96 8 100 10 "Größe/Byte \"a\"" right
control 1   BorBtn  100 80 40 20 "" default tabstop group
control 9   EDIT    8 8 40 12 "x" password oem-convert 0x1000
end
)";
    TemplateParse parse = parse_dialog_templates(text);
    // The message after << is built just when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(parse.errors.empty()) << parse.errors.front();
    ASSERT_EQ(parse.dialogs.size(), 1u);
    const DialogTemplate& dialog = parse.dialogs[0];
    EXPECT_EQ(dialog.number, 12);
    EXPECT_EQ(dialog.caption, "Ausgabe Verzeichnis bestimmen");
    EXPECT_EQ(dialog.position, (Point{12, 45}));
    EXPECT_EQ(dialog.size, (Size{215, 106}));
    EXPECT_EQ(dialog.style, style::popup | style::caption | style::system_menu | style::modal_frame);
    EXPECT_EQ(dialog.font_name, "System");
    EXPECT_EQ(dialog.font_size, 10);
    ASSERT_EQ(dialog.controls.size(), 4u);

    const ControlTemplate& list = dialog.controls[0];
    EXPECT_EQ(list.id, 301);
    // The text gives x, y, width and height, the template keeps edges: 8 + 80 = 88 on the right
    // and 20 + 70 = 90 at the bottom.
    EXPECT_EQ(list.units, (Rect{8, 20, 88, 90}));
    EXPECT_EQ(list.style, list_style::sort | list_style::notify | style::vertical_scroll | style::border);
    // The literal is split because a hex escape takes in every hex digit after it; joined, the "e"
    // would become part of \xDF.
    EXPECT_EQ(dialog.controls[1].text, "Gr\xF6\xDF" "e/Byte \"a\"") << "UTF-8 in the file, the Windows set in memory";
    EXPECT_EQ(dialog.controls[1].style, static_style::right);
    EXPECT_EQ(dialog.controls[2].style, button_style::default_push | style::tab_stop | style::group);
    // A bare number among the style words is combined with them bit by bit.
    EXPECT_EQ(dialog.controls[3].style, edit_style::password | edit_style::oem_convert | 0x1000u);
}

TEST(DialogTemplateText, NamesTheLineOfEveryMistake)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1. A missing end has no line to point at, so that message names the dialog
    // instead. In the character case the euro sign has a Windows code and the infinity sign has
    // none.
    const Case cases[] = {
        {"dialog 1\ncontrol 5 STATIC 1 2 3 \"x\"\nend\n", "line 2: control needs: id class x y width height \"text\" [styles]"},
        {"dialog 1\ncontrol 5 STATIC 1 2 3 4 \"x\" sorted\nend\n", "line 2: unknown style \"sorted\""},
        {"dialog 1\ncontrol 5 LISTBOX 1 2 3 4 \"x\" center\nend\n", "line 2: unknown style \"center\""},
        {"dialog 1\ncaption \"offen\nend\n", "line 2: unterminated text"},
        {"dialog 1\ncaption \"\xE2\x82\xAC \xE2\x88\x9E\"\nend\n", "line 2: text has characters outside the Windows character set"},
        {"dialog x\nend\n", "line 1: dialog needs one number"},
        {"size 1 2\n", "line 1: \"size\" outside a dialog"},
        {"dialog 1\nsize 1\nend\n", "line 2: cannot read \"size\" here"},
        {"dialog 1\n", "dialog 1 has no end"},
    };
    for (const Case& c : cases) {
        TemplateParse parse = parse_dialog_templates(c.text);
        ASSERT_FALSE(parse.errors.empty()) << c.text;
        EXPECT_EQ(parse.errors.front(), c.error) << c.text;
    }
}
