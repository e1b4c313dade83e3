/*
 * Checks how the user password dialog sets, stores and shows the default password. OK changes it
 * for the current run only; Save also encrypts it with DES and writes it as hex under DUP in
 * VORLEX20.INI, using the key in VORLEX20.KEY. load_default_password() goes the other way and
 * fills both user_password() and stored_user_password(). The tests work out the expected DUP value
 * themselves with hex_of_encrypted(), so key file, settings file and memory can be compared
 * independently of the dialog.
 */
#include "dialogs/user_password_dialog.h"
#include "platform/settings_files/secret_setting_file.h"
#include "dialogs/key_generator.h"
#include "engine/crypto/des_block_cipher.h"
#include "tests/dialogs/settings_dialog_fixture.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

using namespace settings_dialog_test;
namespace id = dialogs::user_password_dialog_id;

namespace {

const std::string message_1 = "Fehler: Passwort Eingabe erwartet.";
const std::string message_22 = "Fehler: Ung\xFCltiges Benutzerpasswort ! W\xE4hlen Sie ein neues !";

std::string hex_of_encrypted(const std::string& password, const std::string& key)
{
    // The block starts as zeros, so a shorter password is padded: `Geheim` fills six bytes and
    // leaves two at zero. The copy has no limit of its own, so callers pass at most eight
    // characters.
    std::array<std::uint8_t, 8> block {};
    std::copy(password.begin(), password.end(), block.begin());
    // Encrypts in place, with the same block as source and target. The eight bytes then become
    // sixteen lower-case hex digits, two for each byte.
    engine::des_block(block.data(), block.data(), key, true);
    std::string text;
    char pair[3];
    for (std::uint8_t byte : block) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// About one password in thirty encrypts to a block with a zero byte, which is not stored.
bool has_zero_byte(const std::string& hex)
{
    // Goes by whole bytes, because a plain search for `00` would also hit across two of them:
    // `100f` is the bytes 10 and 0f and holds no zero byte.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        if (hex.compare(i, 2, "00") == 0)
            return true;
    return false;
}

class UserPasswordDialogTest : public SettingsDialogFixture {
protected:
    int run(const std::function<void(UiHarness&, WindowHandle)>& act)
    {
        harness.expect_dialog(id::template_number, act);
        int result = dialogs::run_user_password_dialog({});
        expect_no_failures();
        return result;
    }
    // Types the password and presses Save; the message it shows, when one is expected, is noted.
    void save(const std::string& password, std::vector<std::string>& messages, std::string* shown = nullptr,
              bool message_expected = false)
    {
        // Save leaves the dialog open, so the field with the current password can still be read
        // before Cancel closes it. An expected message has to be announced before the click that
        // brings it up.
        run([&](UiHarness& h, WindowHandle dialog) {
            set_dlg_item_text(dialog, id::password, "");
            h.type(dialog, id::password, password);
            if (message_expected)
                expect_information(messages);
            h.click(dialog, id::save);
            if (shown)
                *shown = h.text(dialog, id::current_password);
            h.click(dialog, id::cancel);
        });
    }
    void write_key(const std::string& key) const
    {
        // The stream creates the file but no directories, so `win` has to exist first. The stream
        // is a temporary and closes at the end of its statement, so the key is on disk when this
        // returns.
        std::filesystem::create_directories(root / "win");
        std::ofstream(windows_file("VORLEX20.KEY")) << key << "\n";
    }
};

}

TEST_F(UserPasswordDialogTest, OkClosesOnlyFromTheOkButtonAndSetsThePasswordForThisRunOnly)
{
    bool open_after_enter = false;
    std::vector<std::string> messages;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  expect_information(messages);
                  // The message must leave the dialog open, since the typing goes on in the same
                  // window.
                  h.click(dialog, id::ok);                      // nothing typed: message 1
                  h.type(dialog, id::password, "Neu12345678");
                  h.press_key(key::enter);
                  open_after_enter = h.find_window_by_template(id::template_number) == dialog;
                  h.click(dialog, id::ok);
              }),
              0);
    EXPECT_EQ(messages, std::vector<std::string> { message_1 });
    EXPECT_TRUE(open_after_enter) << "Enter in the field does not close the dialog";
    // Eleven characters were typed and the first eight are kept, as many as one DES block holds.
    EXPECT_EQ(dialogs::user_password().text(), "Neu12345");
    EXPECT_EQ(stored("DUP"), "(none)");
    EXPECT_FALSE(std::filesystem::exists(windows_file("VORLEX20.KEY")));
}

TEST_F(UserPasswordDialogTest, SaveStoresDupUnderTheKeptProtectionKeyOwnerOnlyAndItIsReadBack)
{
    write_settings("[VORLEX20]\nPW=1\n");
    // Starts out readable by everyone, so the later check for 0600 proves that saving narrowed the
    // rights.
    std::filesystem::permissions(windows_file("VORLEX20.INI"), std::filesystem::perms(0644));
    // The protection key is made as Save makes it, but one under which both passwords of this test
    // encrypt without a zero byte: with a key left to chance, one run in fifteen would refuse one.
    std::string chosen;
    // Draws keys until neither password yields a zero byte. The first is tested as `Geheim12`, the
    // eight characters that remain of what is typed below.
    while (chosen.empty()) {
        const std::string candidate(dialogs::make_key().text());
        if (!has_zero_byte(hex_of_encrypted("Geheim12", candidate)) && !has_zero_byte(hex_of_encrypted("Zweites", candidate)))
            chosen = candidate;
    }
    ASSERT_TRUE(platform::create_secret_setting("VORLEX20.KEY", platform::SecretText(chosen)));
    std::vector<std::string> messages;
    std::string shown;
    save("Geheim12345", messages, &shown);
    EXPECT_EQ(messages, std::vector<std::string> {}) << "success shows nothing";
    EXPECT_EQ(shown, "Geheim12");
    EXPECT_EQ(dialogs::user_password().text(), "Geheim12");
    EXPECT_EQ(dialogs::stored_user_password().text(), "Geheim12");

    const std::string key_text = file_text("VORLEX20.KEY");
    // Eight key characters and a line end. The check has to be fatal, because the key cut out next
    // is used for all expected values.
    ASSERT_EQ(key_text.size(), 9u);
    std::string key = key_text.substr(0, 8);
    // The parameter is unsigned because isalnum() is undefined for negative values other than EOF,
    // which a plain char may hold.
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) << key;
    EXPECT_EQ(mode_of("VORLEX20.KEY"), 0600u);
    EXPECT_EQ(mode_of("VORLEX20.INI"), 0600u) << "owner-only once it holds DUP";
    EXPECT_EQ(stored("DUP"), hex_of_encrypted("Geheim12", key));
    EXPECT_EQ(stored("PW"), "1");

    save("Zweites", messages);
    EXPECT_EQ(file_text("VORLEX20.KEY"), key_text) << "the key is made once";
    EXPECT_EQ(stored("DUP"), hex_of_encrypted("Zweites", key));

    ASSERT_TRUE(platform::write_private_profile_string("VORLEX20", "L", "40", "VORLEX20.INI"));
    EXPECT_EQ(mode_of("VORLEX20.INI"), 0600u) << "and stays so across a rewrite";

    // Puts a different password in memory first, so the checks below pass only if loading really
    // replaces it.
    dialogs::user_password().assign("Anderes");
    dialogs::load_default_password();
    EXPECT_EQ(dialogs::user_password().text(), "Zweites");
    EXPECT_EQ(dialogs::stored_user_password().text(), "Zweites");
    EXPECT_EQ(messages, std::vector<std::string> {});
}

TEST_F(UserPasswordDialogTest, AStoredPasswordWithoutItsKeyOrNotInHexGivesNoDefaultAndStaysUntouched)
{
    struct Case {
        const char* name;
        std::string dup;
        const char* key;     // nullptr: no key file
    };
    const std::string good = hex_of_encrypted("Geheim", "Schl1ssl");
    // Each case spoils one thing: the key file is missing or holds only a line end, DUP has 14
    // digits and so seven bytes instead of eight, or it has the right length but starts with two
    // characters that are not hex digits.
    const Case cases[] = {
        { "no key file", good, nullptr },
        { "empty key file", good, "" },
        { "too short", good.substr(0, 14), "Schl1ssl" },
        { "not hexadecimal", "zz" + good.substr(2), "Schl1ssl" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key left by the case before; without this `no key file` would depend on its
        // place in the table. Removing a file that does not exist is no error.
        std::filesystem::remove(windows_file("VORLEX20.KEY"));
        if (c.key)
            write_key(c.key);
        write_settings("[VORLEX20]\nDUP=" + c.dup + "\n");
        const std::string before = file_text("VORLEX20.INI");
        // A password is already set, so an empty result shows that a failed load clears the
        // default instead of leaving the old one.
        dialogs::user_password().assign("Alt");
        dialogs::load_default_password();
        EXPECT_TRUE(dialogs::user_password().empty());
        EXPECT_TRUE(dialogs::stored_user_password().empty());
        EXPECT_EQ(file_text("VORLEX20.INI"), before);
    }
    // The same DUP value with its proper key must load, which shows that the cases above failed
    // for what was changed in them.
    write_key("Schl1ssl");
    write_settings("[VORLEX20]\nDUP=" + good + "\n");
    dialogs::load_default_password();
    EXPECT_EQ(dialogs::user_password().text(), "Geheim") << "a key given by the installation";
}

TEST_F(UserPasswordDialogTest, APasswordWhoseEncryptedFormHoldsAZeroByteHoldsForTheRunButIsNotStored)
{
    write_key("Schl1ssl");
    std::string password;
    // Tries pw0, pw1 and so on until one encrypts to a block with a zero byte. The key is fixed,
    // so every run finds the same password, and the limit ends the search if none turns up.
    for (int n = 0; password.empty() && n < 100000; ++n)
        if (has_zero_byte(hex_of_encrypted("pw" + std::to_string(n), "Schl1ssl")))
            password = "pw" + std::to_string(n);
    ASSERT_FALSE(password.empty());
    // Stores another password beforehand, so the refused Save can be seen to change memory but
    // neither DUP nor stored_user_password().
    write_settings("[VORLEX20]\nDUP=" + hex_of_encrypted("Vorher", "Schl1ssl") + "\n");
    dialogs::load_default_password();
    std::vector<std::string> messages;
    std::string shown;
    save(password, messages, &shown, true);
    EXPECT_EQ(messages, std::vector<std::string> { message_22 });
    EXPECT_EQ(shown, password);
    EXPECT_EQ(dialogs::user_password().text(), password);
    EXPECT_EQ(dialogs::stored_user_password().text(), "Vorher");
    EXPECT_EQ(stored("DUP"), hex_of_encrypted("Vorher", "Schl1ssl"));
}

TEST_F(UserPasswordDialogTest, AnsichtShowsTheDefaultPasswordAndCancelKeepsIt)
{
    dialogs::user_password().assign("Vorgabe");
    std::vector<std::string> fields;
    EXPECT_EQ(run([&](UiHarness& h, WindowHandle dialog) {
                  // Fills both fields from the password in memory. Escape then ends the dialog
                  // with 1, where OK gives 0, and the password stays as it was.
                  h.click(dialog, id::show_current);
                  fields = { h.text(dialog, id::password), h.text(dialog, id::current_password) };
                  h.press_key(key::escape);
              }),
              1);
    EXPECT_EQ(fields, (std::vector<std::string> { "Vorgabe", "Vorgabe" }));
    EXPECT_EQ(dialogs::user_password().text(), "Vorgabe");
}
