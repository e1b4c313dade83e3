/*
 * Checks how copy progress is answered while the progress dialog is open. Stage 0 puts the entry's
 * label into the dialog, stage 100 advances the bar by one file, and the answer is 1 to go on or 0
 * to end.
 */
#include "installer/copy_answers.h"
#include "installer/installer_dialog_controls.h"
#include "platform/ui/dialogs.h"
#include "tests/installer/installer_fixture.h"

using namespace installer_test;
namespace id = installer::progress_dialog_id;

namespace {

class CopyAnswers : public InstallerFixture {
protected:
    void SetUp() override
    {
        InstallerFixture::SetUp();
        make_windows();
        dialog = installer::open_progress(installer::installer_window());
        // Gives the line a known text, so that a change made by an answer can be told from what
        // stood there.
        installer::set_progress_line(id::line_2, "%s", "vorher");
    }
    WindowHandle dialog;
};

}

TEST_F(CopyAnswers, ProgressNamesTheEntrysLabelAndAdvancesAfterTheFile)
{
    EXPECT_EQ(installer::answer_copy_progress(0, ansi("1:vorlex20,\"Vorlex für Windows\"")), 1);
    EXPECT_EQ(get_dlg_item_text(dialog, id::line_2), ansi("Kopieren von  Vorlex für Windows"));
    EXPECT_EQ(installer::answer_copy_progress(0, "1:VORLEX.EXE"), 1);
    EXPECT_EQ(get_dlg_item_text(dialog, id::line_2), ansi("Kopieren von  Vorlex für Windows"))
        << "a bare specification has no label; the line keeps its text";
    EXPECT_EQ(installer::progress_bar_state(get_dlg_item(dialog, id::bar)).position, 0);
    EXPECT_EQ(installer::answer_copy_progress(100, "1:VORLEX.EXE"), 1);
    EXPECT_EQ(installer::progress_bar_state(get_dlg_item(dialog, id::bar)).position, 1);
}

TEST_F(CopyAnswers, ProgressAnswers0OnceTheUserEndedTheInstallation)
{
    expect_message_box(id_yes);
    // The confirmation and the key must both be in place before the call, which handles the
    // waiting key before it answers.
    harness.queue_key(key::f3);
    EXPECT_EQ(installer::answer_copy_progress(100, "1:VORLEX.EXE"), 0);
    expect_no_failures();
}
