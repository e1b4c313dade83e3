#pragma once

#include "platform/memory/secret_text.h"

// Random keys: the "Make Key" password and the protection key of the stored
// default password.
namespace dialogs {

constexpr std::size_t generated_key_length = 8;

// 8 ASCII letters and digits from the system's secure random source; a key
// seeded from the clock could be guessed from the time it was made.
platform::SecretText make_key();

}
