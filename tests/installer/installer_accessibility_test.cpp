/*
 * Checks what assistive technology is told about the installer's dialogs, by way of Qt's
 * accessibility interfaces. The tests create a real dialog, fetch a control by its number, turn
 * its window handle into the Qt widget and read role, name or value from there. The progress test
 * drives the bar through the installer's own functions and reads the result back as a percentage.
 */
#include "installer/installer_dialog_controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/internal/window_internals.h"
#include "tests/installer/installer_fixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

using namespace installer_test;

namespace {

QAccessibleInterface* accessible(WindowHandle window)
{
    // Null comes back when the handle has no widget, so callers assert on the result before using
    // it.
    QWidget* widget = widget_of(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

class InstallerAccessibility : public InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        make_windows();
    }
};

}

TEST_F(InstallerAccessibility, EditFieldsAreNamedByTheirLabels)
{
    struct Case {
        int template_number;
        int field;
        const char* name;
    };
    const Case cases[] = {
        { installer::start_dialog_id::template_number, installer::start_dialog_id::target_directory, "Kopieren nach" },
        { installer::disk_dialog_id::template_number, installer::disk_dialog_id::path, "Verzeichnis der Diskette" },
    };
    for (const Case& c : cases) {
        // The dialog procedure handles no message, so the name cannot come from anything this
        // procedure sets.
        WindowHandle dialog = create_dialog(c.template_number, {}, [](WindowHandle, MessageId, WordParam, LongParam) {
            return false;
        });
        ASSERT_TRUE(dialog);
        QAccessibleInterface* field = accessible(get_dlg_item(dialog, c.field));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name).toStdString(), c.name);
        destroy_window(dialog);
    }
}

TEST_F(InstallerAccessibility, ProgressBarTellsItsPercentage)
{
    WindowHandle dialog = installer::open_progress({});
    QAccessibleInterface* bar = accessible(get_dlg_item(dialog, installer::progress_dialog_id::bar));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    ASSERT_NE(bar->valueInterface(), nullptr);
    // Position 50 in a range of 200 must read as 25 percent, not as the raw 50.
    installer::set_progress_range(200);
    installer::set_progress_position(50);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 25);
    // 50 + 500 lies far beyond the range of 200, and the value must stop at 100.
    installer::advance_progress(500);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 100) << "never past the end, as drawn";
}
