/*
 * Drives the password dialog and checks what it accepts, which buttons it offers and what it
 * leaves behind. run announces the callback, opens the dialog and returns 0 when a password was
 * accepted and 1 after Cancel; an accepted password is then read from the operation state. The
 * stored and the default password and the operation state are global, so a test sets those it
 * depends on before it calls run. RepeatingSource replaces the random source to make the generated
 * key predictable.
 */
#include "dialogs/password_dialog.h"
#include "platform/text_and_time/secure_random.h"
#include "tests/dialogs/settings_dialog_fixture.h"

#include <algorithm>
#include <cctype>
#include <span>

using namespace settings_dialog_test;
namespace id = dialogs::password_dialog_id;

namespace {

const std::string message_1 = "Fehler: Passwort Eingabe erwartet.";
// The literal is split after \xFC because a hex escape takes in every hex digit that follows, and
// the b and e of the rest of the word would be read as part of it.
const std::string message_2 =
    "Fehler: Eingegebene Passw\xF6rter stimmen nicht \xFC" "berein. Wiederholen Sie Ihre Eingabe !";
const std::string notice_132 =
    "!! Vorsicht !!\nDas aktuelle Benutzer Passwort stimmt nicht mit dem gespeicherten \xFC" "berein !";

// Repeats its bytes: 224 % 127 is "a", 0xFF and "!" are no key characters.
class RepeatingSource : public platform::RandomSource {
public:
    void fill(std::span<std::uint8_t> out) const override
    {
        static const std::uint8_t pattern[] = { 0xFF, '!', 224, '7', 'Z' };
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = pattern[(next + i) % std::size(pattern)];
        next += out.size();
    }
    // Mutable because fill is const. The pattern goes on where the last call stopped, so asking
    // for the bytes one by one or in a block gives the same stream.
    mutable std::size_t next = 0;
};

bool is_key(const std::string& text)
{
    // The parameter is an unsigned char because isalnum is undefined for negative values, which a
    // plain char above 127 can give.
    return text.size() == 8
        && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

class PasswordDialogTest : public SettingsDialogFixture {
protected:
    int run(const std::function<void(UiHarness&, WindowHandle)>& act, std::string saved_directory = "C:\\")
    {
        harness.expect_dialog(id::template_number, act);
        int result = dialogs::run_password_dialog({}, std::move(saved_directory));
        expect_no_failures();
        return result;
    }
    std::string session_password() const
    {
        return std::string(state::operation_state().session_password.text());
    }
};

}

TEST_F(PasswordDialogTest, OkAcceptsOnlyTheSamePasswordOfAtMostEightCharacters)
{
    struct Case {
        const char* name;
        std::string password;
        std::string confirmation;
        int enter_in;              // the field where Enter is pressed; 0: the OK button is clicked
        std::vector<std::string> messages;
        int focus_after;           // the control with the focus when the dialog stays open
        bool closes;
    };
    // Nine equal characters are turned down with the same message as two different entries. With
    // an empty confirmation, Enter in the password or a click on OK just moves the focus there
    // without a message; Enter in the empty confirmation itself reports the mismatch.
    const Case cases[] = {
        { "both empty", "", "", 0, { message_1 }, id::password, false },
        { "same", "Geheim1", "Geheim1", 0, {}, 0, true },
        { "same, Enter in the confirmation", "a b\xE4", "a b\xE4", id::confirmation, {}, 0, true },
        { "nine characters", "123456789", "123456789", 0, { message_2 }, id::password, false },
        { "case differs", "geheim", "Geheim", 0, { message_2 }, id::password, false },
        { "confirmation empty, Enter in the password", "geheim", "", id::password, {}, id::confirmation, false },
        { "confirmation empty, Enter in it", "geheim", "", id::confirmation, { message_2 }, id::password, false },
        { "confirmation empty, OK clicked", "geheim", "", 0, {}, id::confirmation, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        bool open = false;
        int focus = 0;
        int result = run([&](UiHarness& h, WindowHandle dialog) {
            h.type(dialog, id::password, c.password);
            h.type(dialog, id::confirmation, c.confirmation);
            if (!c.messages.empty())
                expect_information(messages);
            if (c.enter_in) {
                h.click(dialog, c.enter_in);
                h.press_key(key::enter);
            } else {
                h.click(dialog, id::ok);
            }
            // Read before Cancel closes the dialog. After an accepted OK the search no longer
            // finds it, and the focus number is not compared.
            open = h.find_window_by_template(id::template_number) == dialog;
            focus = get_dlg_ctrl_id(get_focus());
            if (open)
                h.click(dialog, id::cancel);
        });
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(open, !c.closes);
        if (c.closes) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(session_password(), c.password);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(focus, c.focus_after);
        }
    }
}

TEST_F(PasswordDialogTest, MakeKeyDrawsEightLettersAndDigitsFromTheSecureSourceAndFillsEveryField)
{
    RepeatingSource source;
    platform::set_random_source(&source);
    std::vector<std::string> fields;
    int focus = 0;
    int result = run([&](UiHarness& h, WindowHandle dialog) {
        // The bytes 255, 33, 224, 55 and 90 leave 1, 33, 97, 55 and 90 after % 127; 1 and 33 are
        // dropped, so the key runs a, 7, Z, a, 7, Z, a, 7.
        h.click(dialog, id::make_key);
        for (int field : { id::generated_key, id::password, id::confirmation })
            fields.push_back(h.text(dialog, field));
        focus = get_dlg_ctrl_id(get_focus());
        h.press_key(key::enter);
    });
    // source is a local object, so the pointer to it must go before the test ends; the keys below
    // then come from the regular source.
    platform::set_random_source(nullptr);
    EXPECT_EQ(fields, std::vector<std::string>(3, "a7Za7Za7"));
    EXPECT_EQ(focus, id::ok);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(session_password(), "a7Za7Za7");

    std::vector<std::string> keys;
    for (int i = 0; i < 2; ++i) {
        run([&](UiHarness& h, WindowHandle dialog) {
            h.click(dialog, id::make_key);
            keys.push_back(h.text(dialog, id::generated_key));
            h.click(dialog, id::ok);
        });
    }
    EXPECT_TRUE(is_key(keys[0])) << keys[0];
    EXPECT_TRUE(is_key(keys[1])) << keys[1];
    // Eight places with 62 letters and digits give about 2.2 * 10^14 keys, so two equal ones would
    // hardly be chance.
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(PasswordDialogTest, DefaultFillsInTheDefaultPasswordAndWarnsWhenItIsNotTheStoredOne)
{
    struct Case {
        const char* stored;
        std::vector<std::string> notices;
    };
    // An empty stored password counts as a difference too.
    const Case cases[] = { { "Vorgabe", {} }, { "Alt", { notice_132 } }, { "", { notice_132 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        dialogs::user_password().assign("Vorgabe");
        dialogs::stored_user_password().assign(c.stored);
        std::vector<std::string> notices;
        std::vector<std::string> fields;
        int result = run([&](UiHarness& h, WindowHandle dialog) {
            // Puts a generated key into all three fields first, so that the empty generated_key
            // afterwards shows that use_default clears it.
            h.click(dialog, id::make_key);
            if (!c.notices.empty())
                expect_information(notices);
            h.click(dialog, id::use_default);
            for (int field : { id::generated_key, id::password, id::confirmation })
                fields.push_back(h.text(dialog, field));
            h.press_key(key::enter);
        });
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(fields, (std::vector<std::string> { "", "Vorgabe", "Vorgabe" }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(session_password(), "Vorgabe");
    }
}

TEST_F(PasswordDialogTest, DecryptionAndAMissingDefaultPasswordDisableTheirButtons)
{
    struct Case {
        bool decrypting;
        const char* default_password;
        bool make_key;
        bool use_default;
    };
    // make_key needs encryption; use_default needs encryption and a default password that is not
    // empty.
    const Case cases[] = {
        { false, "Vorgabe", true, true },
        { false, "", true, false },
        { true, "Vorgabe", false, false },
        { true, "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decrypting ? "decrypting" : "encrypting") + ", default \"" + c.default_password
                     + "\"");
        state::operation_state().input_is_archive = c.decrypting;
        dialogs::user_password().assign(c.default_password);
        bool make_key = false;
        bool use_default = false;
        run([&](UiHarness& h, WindowHandle dialog) {
            make_key = h.is_enabled(dialog, id::make_key);
            use_default = h.is_enabled(dialog, id::use_default);
            h.press_key(key::escape);
        });
        EXPECT_EQ(make_key, c.make_key);
        EXPECT_EQ(use_default, c.use_default);
    }
}

TEST_F(PasswordDialogTest, CancelReturnsToTheOutputDialogsSavedDirectory)
{
    std::filesystem::create_directories(root / "c" / "START");
    std::filesystem::create_directories(root / "c" / "ZIEL");
    // Starts away from the saved directory, so that ending up in START shows the work of Cancel.
    ASSERT_EQ(platform::change_current_directory("C:\\ZIEL"), platform::DosError::None);
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  h.type(dialog, id::password, "geheim");
                  h.click(dialog, id::cancel);
              },
                  "C:\\START\\"),
              1);
    // Drive 2 is C, counted from A = 0; the trailing backslash of the saved path is gone.
    EXPECT_EQ(platform::current_directory(2).value(), "C:\\START");
}
