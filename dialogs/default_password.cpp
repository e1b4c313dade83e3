/*
 * Keeps two copies of a password in memory, the one in use and the one last known to be in the
 * settings file, and converts between them and the INI entry. Loading turns hexadecimal text into
 * an eight-byte block, decrypts it in place with DES and takes the characters up to the first zero
 * byte; storing goes the other way. The stored copy is set only after a successful load or write,
 * so the two can differ after a failed store.
 */
#include "dialogs/default_password.h"

#include "dialogs/key_generator.h"
#include "engine/crypto/des_block_cipher.h"
#include "platform/memory/secret.h"
#include "platform/settings_files/profile.h"
#include "platform/settings_files/secret_setting_file.h"
#include "state/message_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace dialogs {

namespace {

constexpr const char* settings_file = "VORLEX20.INI";
constexpr const char* settings_section = "VORLEX20";
constexpr const char* stored_key = "DUP";
constexpr const char* protection_key_file = "VORLEX20.KEY";
// The old buffer held 31 characters and the zero.
constexpr std::size_t stored_text_limit = 31;
constexpr std::size_t longest_protection_key = 8;

using Block = platform::Secret<std::array<std::uint8_t, 8>>;

// A missing, empty or overlong key is treated alike as no key; one above eight characters is
// refused, not cut.
std::optional<platform::SecretText> usable_key(std::optional<platform::SecretText> key)
{
    if (!key || key->empty() || key->size() > longest_protection_key)
        return std::nullopt;
    return key;
}

std::optional<platform::SecretText> read_protection_key()
{
    return usable_key(platform::read_secret_setting(protection_key_file));
}

// The key once made stays: a second program that made it first wins.
std::optional<platform::SecretText> read_or_make_protection_key()
{
    if (std::optional<platform::SecretText> key = read_protection_key())
        return key;
    // The returned key passes the same check, since it may be one that another program made.
    return usable_key(platform::create_secret_setting(protection_key_file, make_key()));
}

int hex_digit(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// 16 hexadecimal digits, two per byte in block order; anything else is no stored password.
bool decode_hex(std::string_view text, Block& block)
{
    // The exact length keeps the index 2 * i + 1 within the text, at most 15. On a later false the
    // block may be partly filled and must not be used.
    if (text.size() != 2 * block->size())
        return false;
    for (std::size_t i = 0; i < block->size(); ++i) {
        int high = hex_digit(text[2 * i]);
        int low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        (*block)[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// The high half of a byte comes first: 0x4F becomes "4f". Output is lower case, though decode_hex
// takes both cases.
std::string encode_hex(const Block& block)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : *block) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}

platform::SecretText& user_password()
{
    static platform::SecretText password;
    return password;
}

platform::SecretText& stored_user_password()
{
    static platform::SecretText password;
    return password;
}

void load_default_password()
{
    // Cleared first, so that the early returns below leave no default password set.
    user_password().clear();
    stored_user_password().clear();
    std::string stored = platform::get_private_profile_string(settings_section, stored_key, "", settings_file);
    // A text cut to 31 characters still fails the test for 16 digits, so cutting cannot make an
    // overlong entry valid.
    if (stored.size() > stored_text_limit)
        stored.resize(stored_text_limit);
    if (stored.empty())
        return;
    Block block;
    if (!decode_hex(stored, block))
        return;
    std::optional<platform::SecretText> key = read_protection_key();
    if (!key)
        return;
    engine::des_block(block->data(), block->data(), key->text(), false);
    // A password of eight characters has no zero byte, and the search then stops at the end of the
    // block. For "abc" it stops at index 3.
    auto end = std::find(block->begin(), block->end(), std::uint8_t { 0 });
    user_password().assign(std::string_view(reinterpret_cast<const char*>(block->data()),
                                            static_cast<std::size_t>(end - block->begin())));
    stored_user_password().assign(user_password().text());
}

int store_default_password(std::string_view typed)
{
    // Cutting to eight characters also keeps the copy into the eight-byte block below within
    // bounds.
    user_password().assign(typed.substr(0, default_password_length));
    std::optional<platform::SecretText> key = read_or_make_protection_key();
    if (!key)
        return state::message::protection_key_failed;
    // Loading finds the end of a shorter password by its first zero byte, so the bytes after the
    // copied characters have to be zero.
    Block block;
    std::copy(user_password().text().begin(), user_password().text().end(), block->begin());
    engine::des_block(block->data(), block->data(), key->text(), true);
    // Tested before the settings file is touched: a refused password leaves the earlier DUP in
    // place, although the run already uses the new one.
    if (std::find(block->begin(), block->end(), std::uint8_t { 0 }) != block->end())
        return state::message::invalid_user_password;
    // Owner-only before the password is in it; the rewrites keep that mode.
    if (!platform::make_private_profile_owner_only(settings_file)
        || !platform::write_private_profile_string(settings_section, stored_key, encode_hex(block), settings_file))
        return state::message::default_password_not_stored;
    stored_user_password().assign(user_password().text());
    return 0;
}

}
