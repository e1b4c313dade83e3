/*
 * Drives the setup dialog through a UI harness and checks what its OK, Save and Cancel buttons do
 * to the settings in memory and to VORLEX20.INI. A test typically writes the file, loads it into
 * state::settings(), acts on the open dialog inside run() and then compares memory and file with
 * the expected values. OK changes memory only, Save writes the file as well, and Cancel takes back
 * neither the flags nor what was saved. Settings have to be loaded before run(), because the
 * dialog opens with the values then in memory.
 */
#include "dialogs/setup_dialog.h"
#include "tests/dialogs/settings_dialog_fixture.h"

#include <utility>

using namespace settings_dialog_test;
namespace id = dialogs::setup_dialog_id;

namespace {

// Kept in single-byte form because the collected notices are compared with it byte for byte. A \x
// escape swallows every hex digit after it; here the letters l and h follow, so the literal needs
// no split.
const std::string notice_122 =
    "Geben Sie eine g\xFCltige Dateiextension ein:\n 3 Zeichen (Ziffer oder Zahl) ohne f\xFChrenden Punkt (.)";

class SetupDialogTest : public SettingsDialogFixture {
protected:
    // Opens the dialog, lets `act` use it, and returns the dialog's result.
    int run(const std::function<void(UiHarness&, WindowHandle)>& act)
    {
        // The dialog lives inside run_setup_dialog(), which returns once it is closed, so `act`
        // has to be registered first. Each `act` in these tests ends by clicking OK or Cancel for
        // the same reason.
        harness.expect_dialog(id::template_number, act);
        int result = dialogs::run_setup_dialog({});
        expect_no_failures();
        return result;
    }
};

// Each check box and its flag.
const std::pair<int, int state::Settings::*> boxes[] = {
    { id::only_delete, &state::Settings::DO },        { id::remove_directories, &state::Settings::RD },
    { id::create_directories, &state::Settings::CD }, { id::encrypt_without_dialog, &state::Settings::NPC },
    { id::wipe_without_dialog, &state::Settings::NPW }, { id::network_drives, &state::Settings::UN },
    { id::dos_matching, &state::Settings::MD },       { id::multitasking, &state::Settings::MT },
    { id::append_extension, &state::Settings::EX },   { id::ask_before_wipe, &state::Settings::PW },
    { id::ask_before_overwrite, &state::Settings::PO },
};

}

TEST_F(SetupDialogTest, OpensWithEverySettingAndTwoCountsAsOn)
{
    write_settings("[VORLEX20]\nDO=2\nPW=0\nUN=1\nMT=0\nEXT=abc\n");
    state::load_settings();
    // Filled while the dialog is open, since its controls can only be asked then, and compared
    // after it has closed.
    std::vector<std::pair<int, int>> shown;
    std::string extension;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  for (auto [control, flag] : boxes)
                      shown.push_back({ control, h.check_state(dialog, control) });
                  extension = h.text(dialog, id::extension);
                  h.click(dialog, id::ok);
              }),
              0);
    for (auto [control, state] : shown) {
        SCOPED_TRACE(control);
        // PW and MT are off because the file sets them to 0; NPC and NPW are absent from the file
        // and are off by default. DO=2 has to show as checked, as do flags the file leaves out,
        // such as RD.
        bool off = control == id::ask_before_wipe || control == id::multitasking
            || control == id::encrypt_without_dialog || control == id::wipe_without_dialog;
        EXPECT_EQ(state, off ? 0 : 1);
    }
    EXPECT_EQ(extension, "abc");
    EXPECT_EQ(state::settings().DO, 1) << "OK stores every flag as 1 or 0";
}

TEST_F(SetupDialogTest, OkTakesTheBoxesAndTheExtensionForThisRunOnly)
{
    write_settings("[VORLEX20]\nEXT=old\n");
    state::load_settings();
    const std::string before = file_text("VORLEX20.INI");
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  for (auto [control, flag] : boxes)
                      h.click(dialog, control);
                  // The field opens with the stored `old`, so it is emptied before typing to leave
                  // room for the three new characters.
                  set_dlg_item_text(dialog, id::extension, "");
                  h.type(dialog, id::extension, "Zx9");
                  h.click(dialog, id::ok);
              }),
              0);
    const state::Settings defaults;
    // Each box was clicked exactly once, so each flag must end as the opposite of its default: RD
    // starts at 1 and has to be 0 now.
    for (auto [control, flag] : boxes)
        EXPECT_EQ(state::settings().*flag, defaults.*flag ? 0 : 1) << control;
    EXPECT_EQ(state::settings().EXT, "Zx9");
    EXPECT_EQ(file_text("VORLEX20.INI"), before);
}

TEST_F(SetupDialogTest, RefusedExtensionOnOkKeepsTheBoxesAndCancelRestoresTheStoredExtension)
{
    write_settings("[VORLEX20]\nEXT=old\n");
    state::load_settings();
    const std::string before = file_text("VORLEX20.INI");
    std::vector<std::string> notices;
    bool open_after_ok = false;
    int flags_after_ok[2] = {};
    std::string extension_after_ok;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  h.click(dialog, id::only_delete);
                  h.click(dialog, id::ask_before_wipe);
                  set_dlg_item_text(dialog, id::extension, "a.b");
                  // Has to be set up before the click, because the notice appears while OK is
                  // still being handled.
                  expect_information(notices);
                  h.click(dialog, id::ok);
                  open_after_ok = h.find_window_by_template(id::template_number) == dialog;
                  // Copied between OK and Cancel, because Cancel changes EXT once more. At this
                  // moment memory already holds the refused `a.b` next to the new flags.
                  flags_after_ok[0] = state::settings().DO;
                  flags_after_ok[1] = state::settings().PW;
                  extension_after_ok = state::settings().EXT;
                  h.click(dialog, id::cancel);
              }),
              0);
    EXPECT_EQ(notices, std::vector<std::string> { notice_122 });
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(flags_after_ok[0], 1);
    EXPECT_EQ(flags_after_ok[1], 0);
    EXPECT_EQ(extension_after_ok, "a.b");
    EXPECT_EQ(state::settings().DO, 1) << "Cancel keeps what OK put into effect";
    EXPECT_EQ(state::settings().PW, 0);
    EXPECT_EQ(state::settings().EXT, "old") << "read from the file again";
    EXPECT_EQ(file_text("VORLEX20.INI"), before);
}

TEST_F(SetupDialogTest, SaveWritesTheElevenFlagsInOrderEvenWhenTheExtensionIsRefused)
{
    write_settings("[VORLEX20]\nEXT=old\nL=12\n");
    state::load_settings();
    std::vector<std::string> notices;
    bool open_after_save = false;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  h.click(dialog, id::only_delete);
                  h.click(dialog, id::remove_directories);
                  set_dlg_item_text(dialog, id::extension, "x y");
                  expect_information(notices);
                  h.click(dialog, id::save);
                  open_after_save = h.find_window_by_template(id::template_number) == dialog;
                  h.click(dialog, id::cancel);
              }),
              0);
    EXPECT_EQ(notices, std::vector<std::string> { notice_122 });
    EXPECT_TRUE(open_after_save);
    // EXT and L were in the file before and keep their places; the flags are added behind them in
    // the order Save writes them. Reordering those writes breaks this comparison.
    EXPECT_EQ(platform::get_private_profile_keys("VORLEX20", "VORLEX20.INI"),
              (std::vector<std::string> { "EXT", "L", "PW", "PO", "MD", "RD", "CD", "DO", "UN", "EX", "NPW", "NPC",
                                          "MT" }));
    EXPECT_EQ(stored("DO"), "1");
    EXPECT_EQ(stored("RD"), "0");
    EXPECT_EQ(stored("PW"), "1");
    // Refusing the extension holds back EXT alone; the flags above have reached the file in the
    // same Save.
    EXPECT_EQ(stored("EXT"), "old");
    EXPECT_EQ(state::settings().EXT, "old");
    EXPECT_EQ(state::settings().DO, 1);
}

TEST_F(SetupDialogTest, SaveStaysOpenAndCancelDoesNotUndoIt)
{
    // Nothing is written to the file first, so UN starts from its default of 0 and a single click
    // makes it 1.
    state::load_settings();
    std::vector<std::string> notices;
    bool open_after_save = false;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  h.click(dialog, id::network_drives);
                  set_dlg_item_text(dialog, id::extension, "");
                  h.type(dialog, id::extension, "arc");
                  h.click(dialog, id::save);
                  open_after_save = h.find_window_by_template(id::template_number) == dialog;
                  h.click(dialog, id::cancel);
              }),
              0);
    EXPECT_TRUE(open_after_save);
    EXPECT_EQ(stored("EXT"), "arc");
    EXPECT_EQ(stored("UN"), "1");
    // Cancel reads the extension from the file, and by now that is the saved `arc`, so the value
    // survives.
    EXPECT_EQ(state::settings().EXT, "arc");
    EXPECT_EQ(state::settings().UN, 1);
}

TEST_F(SetupDialogTest, AnEmptyExtensionPassesAndOnlyThreeCharactersAreRead)
{
    state::load_settings();
    run([&](UiHarness& h, WindowHandle dialog) {
        // OK must close the dialog here with no notice prepared: an empty extension counts as
        // valid.
        set_dlg_item_text(dialog, id::extension, "");
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(state::settings().EXT, "");

    // Starts from the empty extension the first run left in memory. Four characters are typed, and
    // `abc` is what may reach the settings.
    run([&](UiHarness& h, WindowHandle dialog) {
        set_dlg_item_text(dialog, id::extension, "");
        h.type(dialog, id::extension, "abcd");
        h.click(dialog, id::ok);
    });
    EXPECT_EQ(state::settings().EXT, "abc");
}
