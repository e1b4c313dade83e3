#pragma once

#include "platform/memory/secret_text.h"

#include <string_view>

// The default password: set in the user password dialog, offered by the
// password dialog's "&Default", and kept in the settings file as DUP, DES
// encrypted under a protection key of this installation. The key is made at
// random when DUP is first stored and kept owner-only in VORLEX20.KEY beside
// the settings file; stored so, the password only keeps out a casual look.
namespace dialogs {

constexpr std::size_t default_password_length = 8;

// The default password of the run; empty when none is set.
platform::SecretText& user_password();
// What the settings file holds, as loaded at start-up or last stored.
platform::SecretText& stored_user_password();

// At start-up, after the settings: DUP decoded under the protection key. A
// DUP that is not 16 hexadecimal digits, or one without a readable key,
// gives no default password and is left as it is (a new key would decode it
// to a password nobody knows).
void load_default_password();

// Save: the first 8 characters become the default password of the run at
// once; DUP is written (the settings file made owner-only first) unless an
// encrypted byte is zero. 0, or the number of the message that says why DUP
// was not written.
int store_default_password(std::string_view typed);

}
