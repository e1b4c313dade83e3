#include "platform/ui/dialogs.h"
#include "tests/support/ui_harness.h"
#include "platform/ui/internal/window_state.h"
#include "platform/ui/window_system.h"

#include <QCoreApplication>
#include <QInputMethodEvent>

#include <gtest/gtest.h>

#include <string>

using namespace platform::ui;
using platform::ui::testing::UiHarness;

namespace {

const char* const input_template = R"(
dialog 9402
caption "Eingabe"
size 200 80
style popup caption
control 201 EDIT 4  4 120 12 "" border tabstop oem-convert
control 202 EDIT 4 20 120 12 "" border tabstop password
control 203 EDIT 4 36 120 12 "" border tabstop
end
)";

class InputMethodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto errors = load_dialog_templates({input_template});
        ASSERT_TRUE(errors.empty()) << errors.front();
        dialog = create_dialog(9402, {}, [](WindowHandle, MessageId, WordParam, LongParam) { return false; });
        ASSERT_TRUE(dialog);
        show_window(dialog, Show::Show);
        harness.pump();
    }

    // What the desktop's input method sends when a composition ends: the
    // commit goes to the field that has the focus.
    void commit(int id, const QString& text, const QString& still_composing = QString())
    {
        harness.click(dialog, id);
        QInputMethodEvent event(still_composing, {});
        event.setCommitString(text);
        QCoreApplication::sendEvent(widget_of(get_dlg_item(dialog, id)), &event);
        harness.pump();
    }

    UiHarness harness;
    WindowHandle dialog;
};

}

TEST_F(InputMethodTest, CommittedTextReachesTheFieldAsCharactersInTheWindowsSet)
{
    struct Case {
        int id;
        QString committed;
        std::string kept;
        int beeps;
    };
    const Case cases[] = {
        {201, QStringLiteral("äöüß"), "\xE4\xF6\xFC\xDF", 0},    // each has a DOS form
        {201, QStringLiteral("a€b"), "ab", 1},                    // "€" has none: refused with a beep
        {201, QStringLiteral("ł"), "", 1},                         // not even a Windows form
        {202, QStringLiteral("äöü€"), "\xE4\xF6\xFC\x80", 0},     // a password stays in the Windows set
        {203, QStringLiteral("€ł"), "\x80", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed.toStdString());
        set_dlg_item_text(dialog, c.id, "");
        std::uint64_t beeps_before = state().beeps;
        commit(c.id, c.committed);
        EXPECT_EQ(harness.text(dialog, c.id), c.kept);
        EXPECT_EQ(state().beeps - beeps_before, std::uint64_t(c.beeps));
    }
}

TEST_F(InputMethodTest, CompositionShowsButOnlyTheCommitIsKept)
{
    commit(201, QString(), QStringLiteral("^"));
    EXPECT_EQ(harness.text(dialog, 201), "") << "a dead key waiting for its letter is not text yet";
    commit(201, QStringLiteral("ê"));
    EXPECT_EQ(harness.text(dialog, 201), "\xEA");
}

TEST_F(InputMethodTest, ComposedKeysMeetTheSameRulesAsTyping)
{
    // Dead keys and compose reach the program as a key press with the composed text.
    harness.click(dialog, 201);
    std::uint64_t beeps_before = state().beeps;
    harness.type_characters("\xFC\x80");
    EXPECT_EQ(harness.text(dialog, 201), "\xFC");
    EXPECT_EQ(state().beeps - beeps_before, 1u);
}
